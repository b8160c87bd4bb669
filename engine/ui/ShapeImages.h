// Pictures made in code at start-up: antialiased white discs and rings (the joystick's
// knob and ring, markers) and rounded panels for sliced images (windows, buttons, bands).
// Tint them with the image colour.
#pragma once

#include "engine/render/Image2D.h"
#include "engine/ui/Sprite.h"

namespace engine {

class ShapeImages {
 public:
  /// A white disc filling a `size` x `size` picture, its edge antialiased over a pixel.
  static Image2D MakeDisc(int size);
  /// A white ring of the given outer size and line thickness (pixels), antialiased.
  static Image2D MakeRing(int size, float thickness);
  /// A rounded panel `size` pixels square for a sliced image: its body (corner `radius`)
  /// `margin` pixels in from each side, lit from above (a soft vertical gradient across the
  /// middle, which stretches, a light rim under the top edge), a darker outline and a darker
  /// lip along the bottom; with `shadow`, a soft drop shadow in the margin below and around it.
  /// White and grey: the image colour tints it (the gradient runs from 1 to about 0.8).
  static Image2D MakeRoundedPanel(int size, float radius, float margin, bool shadow);
  /// Shared pictures, made on first use and kept for the process.
  static const Image2D& Disc();
  static const Image2D& Ring();
  /// Sprites of shared rounded panels with their border and outset set, for sliced images:
  /// a raised panel with a drop shadow (windows, buttons) and a flat plate without one
  /// (bands, cards, boxes on a panel). Their corners are kPanelRadius pixels.
  static Sprite Panel();
  static Sprite Plate();
  static constexpr float kPanelRadius = 24.0f;
};

}  // namespace engine
