// The level object that keeps the place of a catalogue entry that cannot be played: no
// arena, a panel saying which level and why, and a NEXT LEVEL button that passes it over.
#pragma once

#include <string>

#include "engine/core/ObjectTemplate.h"

namespace content {

/// A template named `name` whose root carries a Level and an UnplayableLevel with `reason`.
engine::ObjectTemplate MakeUnplayableLevelTemplate(const std::string& name, const std::string& reason);

}  // namespace content
