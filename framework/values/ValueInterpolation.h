// The value-interpolation routine: drives a setter from one float to another over time.
#pragma once

#include <functional>

#include "engine/routine/Routine.h"

namespace Framework {

/// Maps progress t in [0, 1] to an eased fraction (0 at 0, 1 at 1).
using Easing = std::function<float(float)>;

enum class InterpolationClock {
  Scaled,    ///< game time: stretches with the time scale, stands still at 0
  Unscaled,  ///< game time that ignores the time scale (fades that run during a pause)
};

inline float LinearEasing(float t) { return t; }

/// A routine: calls `setter(from)` at once, then once per frame with the eased value
/// between `from` and `to`, and `setter(to)` exactly at the end, `duration` seconds later
/// on `clock`. A duration of 0 or less sets `to` at once and ends. An empty easing is linear.
/// Await it (`co_await InterpolateValue(...)`) or start it on a behaviour.
engine::Routine InterpolateValue(float from, float to, float duration, std::function<void(float)> setter,
                                 Easing easing = LinearEasing,
                                 InterpolationClock clock = InterpolationClock::Scaled);

}  // namespace Framework
