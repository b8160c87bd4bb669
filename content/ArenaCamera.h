// Keeps the arena in view: a rig above and in front of the arena, looking down at it, placed
// so that the whole arena (walls, floor, the units and their bars) fits the part of the
// screen that the HUD leaves free, at any aspect. Placed again when the level object or the
// screen's size changes, never in between. The camera itself is a child, free to shake.
#pragma once

#include <array>
#include <optional>
#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace content {

class ArenaCamera : public engine::Behaviour {
 public:
  float pitchDegrees = 58.0f;  ///< how steeply the camera looks down
  float verticalFovDegrees = 35.0f;

  void Update() override;

  /// The points that must stay in view for an arena of half extents `half` (x, z) centred
  /// on the origin: the corners of its walls and floor, and the tops of the units and
  /// their health bars over the tiles' area.
  static std::array<glm::vec3, 12> ArenaPoints(glm::vec2 half);
  /// Where a camera turned by `rotation`, with a vertical field of view of `fovDegrees` on a
  /// screen of `aspect` (width / height), must stand for every point to show inside
  /// `viewport` (viewport units: x0, y0, x1, y1) as large as possible: the nearest such
  /// place, centred across the viewport along the axis that has room to spare.
  static glm::vec3 FramePosition(std::span<const glm::vec3> points, glm::quat rotation, float fovDegrees,
                                 float aspect, glm::vec4 viewport);

 private:
  void Place();

  engine::Ref<engine::GameObject> _level;  // the level object last looked at
  std::optional<glm::vec2> _half;          // its arena's half extents, when it has bounds
  glm::ivec2 _screen{0};                   // the screen size last framed for
};

}  // namespace content
