#include "engine/math/Rotation.h"

#include <cmath>

namespace engine {

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = forward / len;
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along up: any right vector will do; pick one that is stable.
    r = glm::cross(std::abs(f.y) < 0.999f ? kUp : kForward, f);
  }
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: local X, Y, Z in world space
  return glm::normalize(glm::quat_cast(basis));
}

glm::quat EulerToQuat(glm::vec3 degrees) {
  const glm::vec3 rad = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(rad.x, kRight);
  const glm::quat qy = glm::angleAxis(rad.y, kUp);
  const glm::quat qz = glm::angleAxis(rad.z, kForward);
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
}  // namespace

glm::vec3 QuatToEuler(glm::quat q) {
  // Decompose R = Ry * Rx * Rz. Row/column terms of the rotation matrix:
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; for R = Ry Rx Rz: R[1][2] (row 2? ) -> use explicit entries.
  const float r12 = m[2][1];  // row 1, column 2 = -sin(x)
  const float sx = -r12;
  float x, y, z;
  if (std::abs(sx) < 0.9999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);  // row 0 col 2, row 2 col 2
    z = std::atan2(m[0][1], m[1][1]);  // row 1 col 0, row 1 col 1
  } else {
    // Gimbal lock: fold the roll into the yaw.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

float AngleBetween(glm::quat a, glm::quat b) {
  const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return glm::degrees(2.0f * std::acos(d > 1.0f ? 1.0f : d));
}

}  // namespace engine
