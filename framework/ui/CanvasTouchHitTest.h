// Puts touch areas on the canvas UI: an area is hit where the topmost raycast target under
// the pointer is the area's own object or one below it, so a button drawn over a
// full-screen touch area takes the press and the area does not hear it. A press is judged by
// what lay under it when the frame's input was read, before any click handler ran: a
// button that closes its window on a quick click keeps that press from the area below.
#pragma once

#include <glm/glm.hpp>

namespace Framework {

class TouchArea;

class CanvasTouchHitTest {
 public:
  /// Installs the canvas hit test for every touch area (TouchArea::SetHitTest).
  static void Install();
  /// The test itself. Without a UI system in the current engine it falls back to the
  /// area's screen rect (or the whole screen).
  static bool Hit(const TouchArea& area, glm::vec2 pixel);
};

}  // namespace Framework
