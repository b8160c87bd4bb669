#include "engine/platform/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// A float in [-1, 1].
float Signed() { return Random::value() * 2.0f - 1.0f; }

}  // namespace

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Rejection keeps every value equally likely; the span is at most 2^32 - 1.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
  std::uint64_t draw;
  do {
    draw = _engine();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
  const float t = value();
  if (t >= 1.0f) return max;  // exact ends, whatever the rounding of the lerp
  if (t <= 0.0f) return min;
  const float v = min + (max - min) * t;
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

float Random::value() {
  // 24 bits: every result is an exact float, 0 and 1 included.
  constexpr float kScale = 1.0f / 16777215.0f;
  return static_cast<float>(_engine() >> 8) * kScale;
}

glm::vec3 Random::insideUnitSphere() {
  for (;;) {
    const glm::vec3 p(Signed(), Signed(), Signed());
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::onUnitSphere() {
  for (;;) {
    const glm::vec3 p = insideUnitSphere();
    const float lengthSquared = glm::dot(p, p);
    if (lengthSquared > 1e-6f) return p / std::sqrt(lengthSquared);  // too short to point anywhere
  }
}

glm::vec2 Random::insideUnitCircle() {
  for (;;) {
    const glm::vec2 p(Signed(), Signed());
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::quat Random::rotationUniform() {
  // Shoemake's method: three uniform numbers give a uniform unit quaternion.
  const float u1 = value();
  const float a = kTwoPi * value();
  const float b = kTwoPi * value();
  const float r1 = std::sqrt(1.0f - u1);
  const float r2 = std::sqrt(u1);
  return glm::normalize(glm::quat(r2 * std::cos(b), r1 * std::sin(a), r1 * std::cos(a), r2 * std::sin(b)));
}

}  // namespace engine
