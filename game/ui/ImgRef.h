// A shared slot through which scene objects reach an image that lives elsewhere (another
// scene, a template); ImgRefSetter fills it. The slot is weak: it reads empty once the
// image is gone instead of pointing at a destroyed one.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Image.h"

struct ImgRef {
  engine::Ref<engine::Image> image;  ///< the last image a setter registered
};
