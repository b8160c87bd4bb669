// The point-in-quad test of UI raycasts, inline: a raycast makes the corners and tests them
// in registers.
#pragma once

#include <glm/glm.hpp>

namespace engine {

/// Whether `p` lies in the convex quad `q` (either winding; edges included).
inline bool PointInQuad(glm::vec2 p, const glm::vec2 (&q)[4]) {
  // Written out, with no branch on the edges: raycasts test every target down to the hit.
  const float x0 = q[0].x, y0 = q[0].y, x1 = q[1].x, y1 = q[1].y;
  const float x2 = q[2].x, y2 = q[2].y, x3 = q[3].x, y3 = q[3].y;
  // A collapsed quad (zero size, or seen edge-on) covers nothing.
  float twiceArea = 0.0f;
  twiceArea += x0 * y1 - x1 * y0;
  twiceArea += x1 * y2 - x2 * y1;
  twiceArea += x2 * y3 - x3 * y2;
  twiceArea += x3 * y0 - x0 * y3;
  if (twiceArea * twiceArea < 1e-12f) return false;
  // Inside (edges included) when no edge has the point on its right and another on its left.
  auto side = [p](float ax, float ay, float bx, float by) {
    return (bx - ax) * (p.y - ay) - (by - ay) * (p.x - ax);
  };
  const float s0 = side(x0, y0, x1, y1), s1 = side(x1, y1, x2, y2);
  const float s2 = side(x2, y2, x3, y3), s3 = side(x3, y3, x0, y0);
  const bool positive = (s0 > 0.0f) | (s1 > 0.0f) | (s2 > 0.0f) | (s3 > 0.0f);
  const bool negative = (s0 < 0.0f) | (s1 < 0.0f) | (s2 < 0.0f) | (s3 < 0.0f);
  return !(positive && negative);
}

}  // namespace engine
