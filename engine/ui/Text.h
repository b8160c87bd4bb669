// The canvas text label: a string drawn in its rectangle (captions, numbers, health values).
#pragma once

#include "engine/ui/TextGraphic.h"

namespace engine {

/// Everything lives in TextGraphic (14 units by default); this is the label type the
/// game's panels name.
class Text : public TextGraphic {};

}  // namespace engine
