// Marks the root of a level object: what the level manager creates under its game container.
#pragma once

#include "engine/core/Component.h"

namespace Tarnkit {

class Level : public engine::Behaviour {};

}  // namespace Tarnkit
