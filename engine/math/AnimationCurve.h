// A designer's curve: keys with tangents, evaluated exactly as the curve editor draws it.
#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

/// One key: value at a time, with the slopes of the curve arriving at and leaving it.
/// An infinite tangent makes the segment on that side a step (holds the left value).
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

/// Keys sorted by time. Between two keys the curve is the cubic Hermite spline through
/// their values with the left key's out-tangent and the right key's in-tangent (slopes in
/// value per second). Before the first key it holds the first value, after the last the
/// last value; an empty curve is 0 everywhere and a one-key curve is constant.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// From (t0, v0) to (t1, v1) with flat ends: slow, fast, slow.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// The value `v` from t0 to t1 (and, being clamped, everywhere).
  static AnimationCurve Constant(float t0, float t1, float v);

  /// The curve's value at `time`.
  float Evaluate(float time) const;

  /// Inserts a key in time order; returns its index. A key at the time of an existing one
  /// replaces it.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

  const std::vector<Keyframe>& keys() const { return _keys; }
  int length() const { return static_cast<int>(_keys.size()); }
  bool empty() const { return _keys.empty(); }
  /// Time of the first and last key (0 for an empty curve).
  float startTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
  float endTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace engine
