// Pictures made in code at start-up: antialiased white discs and rings (the joystick's
// knob and ring, markers). Tint them with the image colour.
#pragma once

#include "engine/render/Image2D.h"

namespace engine {

class ShapeImages {
 public:
  /// A white disc filling a `size` x `size` picture, its edge antialiased over a pixel.
  static Image2D MakeDisc(int size);
  /// A white ring of the given outer size and line thickness (pixels), antialiased.
  static Image2D MakeRing(int size, float thickness);
  /// Shared pictures, made on first use and kept for the process.
  static const Image2D& Disc();
  static const Image2D& Ring();
};

}  // namespace engine
