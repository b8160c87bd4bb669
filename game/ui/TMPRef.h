// A shared slot for a text component, as ImgRef is for an image; TMPRefSetter fills it.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/TextComponent.h"

struct TMPRef {
  engine::Ref<engine::TextComponent> text;  ///< the last text a setter registered
};
