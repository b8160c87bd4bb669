/*
 * Stores keys in time order and interpolates between neighbours with cubic segments. The
 * constructors sort and AddKey inserts in place, because Evaluate finds its segment by binary
 * search and takes the first and last keys as the curve's ends.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
  // Keys that are not numbers would poison every evaluation; drop them.
  std::erase_if(_keys, [](const Keyframe& k) { return std::isnan(k.time) || std::isnan(k.value); });
  // Stable, so keys sharing a time keep their given order; unlike AddKey, this keeps them all.
  std::stable_sort(_keys.begin(), _keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope is then 0.
  const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  return AnimationCurve{{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve{{t0, v, 0.0f, 0.0f}, {t1, v, 0.0f, 0.0f}};
}

int AnimationCurve::AddKey(Keyframe key) {
  if (std::isnan(key.time) || std::isnan(key.value)) return -1;
  // The first key not earlier than the new one: either the key to replace or the insertion point.
  auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != _keys.end() && it->time == key.time) {
    *it = key;
  } else {
    it = _keys.insert(it, key);
  }
  return static_cast<int>(it - _keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (!(time > _keys.front().time)) return _keys.front().value;  // NaN lands here too
  // Past both end checks, the search below can return neither begin() nor end(), so right - 1 is
  // valid and dt is above zero.
  if (time >= _keys.back().time) return _keys.back().value;
  // The first key strictly after `time`; the one before it starts the segment.
  auto right = std::upper_bound(_keys.begin(), _keys.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  const float dt = k1.time - k0.time;
  // Must come before the blend: at s = 0 the weight h10 is 0, and 0 times infinity is NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Hermite basis; tangents are slopes per second, so they scale with the interval.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Linear(0, 0, 2, 4) at time 0.5 has slope 2 and s = 0.25: 0.5625 + 0.625 - 0.1875 = 1, on the
  // straight line.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine
