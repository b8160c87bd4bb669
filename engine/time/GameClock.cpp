#include "engine/time/GameClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GameClock::BeginFrame(float unscaledDt) {
  // A broken frame time (NaN, infinite, negative) must not poison every clock for good.
  if (std::isnan(unscaledDt) || unscaledDt < 0.0f) unscaledDt = 0.0f;
  if (std::isinf(unscaledDt)) unscaledDt = kMaximumDeltaTime;
  const float dt = std::min(unscaledDt, kMaximumDeltaTime);
  ++_frameCount;
  _unscaledDeltaTime = dt;
  _unscaledTime += dt;
  _virtualRealtime += unscaledDt;
  _deltaTime = dt * _timeScale;
  _time += _deltaTime;
}

void GameClock::BeginFixedStep() {
  _inFixedStep = true;
  _fixedTime += kFixedDeltaTime;
  ++_fixedStepCount;
}

void GameClock::EndFixedStep() { _inFixedStep = false; }

void GameClock::SetTimeScale(float scale) {
  // NaN reads as a pause; the top keeps a frame's fixed steps to a bounded number.
  _timeScale = scale >= 0.0f ? std::min(scale, kMaximumTimeScale) : 0.0f;
}

double GameClock::realtimeSinceStartup() const {
  return _realtimeSource ? _realtimeSource() : _virtualRealtime;
}

}  // namespace engine
