// Scalar helpers with the conventions game code expects: clamped lerps, angles in degrees.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

/// `v` limited to [0, 1].
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

/// a + (b - a) t, with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
/// a + (b - a) t for any t.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

/// Where `v` lies between a and b as a fraction in [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

/// `current` moved towards `target` by at most `maxDelta` (a negative delta moves away).
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

/// True when a and b differ by no more than float rounding at their magnitude.
inline bool Approximately(float a, float b) {
  const float scale = std::max(std::abs(a), std::abs(b));
  return std::abs(b - a) < std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::denorm_min());
}

/// `t` wrapped into [0, length); `length` must be positive.
inline float Repeat(float t, float length) {
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

/// `t` bouncing between 0 and `length`: 0 → length → 0 over 2 × length.
inline float PingPong(float t, float length) {
  const float w = Repeat(t, length * 2.0f);
  return length - std::abs(w - length);
}

/// The shortest signed turn from `current` to `target`, degrees in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

/// Interpolates angles in degrees along the shortest turn; t clamped to [0, 1].
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

}  // namespace engine
