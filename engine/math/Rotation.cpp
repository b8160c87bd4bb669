#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Scalar.h"

namespace engine {

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  const float len = glm::length(forward);
  if (!(len >= 1e-6f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);  // zero or NaN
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
  // R = Ry * Rx * Rz. With m[column][row]: row 1 is (cx sz, cx cz, -sx); column 2 is
  // (sy cx, -sx, cy cx). Pitch from atan2 keeps full precision near ±90°.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = -m[2][1];
  const float cx = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
  float x = std::atan2(sx, cx);
  float y, z;
  if (cx > 1e-6f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: only yaw ∓ roll is defined; put it all in the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

float AngleBetween(glm::quat a, glm::quat b) {
  const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return glm::degrees(2.0f * std::acos(d > 1.0f ? 1.0f : d));
}

glm::quat SlerpUnclamped(glm::quat a, glm::quat b, float t) {
  a = glm::normalize(a);
  b = glm::normalize(b);
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0.0f) {  // q and -q are the same rotation: take the shorter arc
    b = -b;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) {
    // Nearly equal: the sine below loses precision, and a straight line is as good.
    return glm::normalize(a + (b - a) * t);
  }
  const float theta = std::acos(cosTheta);
  const float s = std::sin(theta);
  return glm::normalize(a * (std::sin((1.0f - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

glm::quat Slerp(glm::quat a, glm::quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

glm::quat Lerp(glm::quat a, glm::quat b, float t) {
  t = Clamp01(t);
  if (glm::dot(a, b) < 0.0f) b = -b;
  const glm::quat q = a * (1.0f - t) + b * t;
  const float len = glm::length(q);
  return len > 1e-12f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
  const float angle = AngleBetween(from, to);
  if (angle <= maxDegrees || angle < 1e-4f) return glm::normalize(to);
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

glm::quat RandomRotation(float u1, float u2, float u3) {
  // Shoemake's method: uniform on the unit 3-sphere, hence uniform over rotations.
  u1 = Clamp01(u1);
  const float a = std::sqrt(1.0f - u1);
  const float b = std::sqrt(u1);
  const float t2 = glm::two_pi<float>() * Clamp01(u2);
  const float t3 = glm::two_pi<float>() * Clamp01(u3);
  return glm::quat(b * std::cos(t3), a * std::sin(t2), a * std::cos(t2), b * std::sin(t3));
}

}  // namespace engine
