// The canvas text label: a string drawn in its rectangle (captions, numbers, health values).
#pragma once

#include "engine/ui/TextGraphic.h"

namespace engine {

/// Everything lives in TextGraphic; this is the label type the game's panels name.
class Text : public TextGraphic {
 public:
  Text();
};

}  // namespace engine
