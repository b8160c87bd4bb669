#include "framework/values/ValueInterpolation.h"

#include "engine/time/Time.h"

namespace Framework {

engine::Routine InterpolateValue(float from, float to, float duration, std::function<void(float)> setter,
                                 Easing easing, InterpolationClock clock) {
  if (!setter) co_return;
  if (!easing) easing = LinearEasing;
  if (!(duration > 0.0f)) {  // also catches NaN
    setter(to);
    co_return;
  }
  setter(from);
  // Summed float frame times drift by a few ulps; an end due "now" must not slip a frame.
  constexpr double kEpsilon = 1e-5;
  double elapsed = 0.0;
  while (elapsed + kEpsilon < duration) {
    co_await engine::NextFrame{};
    elapsed += clock == InterpolationClock::Scaled ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    if (elapsed + kEpsilon >= duration) break;
    const float t = static_cast<float>(elapsed / duration);
    setter(from + (to - from) * easing(t));
  }
  setter(to);
}

}  // namespace Framework
