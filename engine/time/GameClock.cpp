#include "engine/time/GameClock.h"

#include <algorithm>

namespace engine {

void GameClock::BeginFrame(float unscaledDt) {
  const float dt = std::clamp(unscaledDt, 0.0f, kMaximumDeltaTime);
  ++_frameCount;
  _unscaledDeltaTime = dt;
  _unscaledTime += dt;
  _virtualRealtime += unscaledDt < 0.0f ? 0.0f : unscaledDt;
  _deltaTime = dt * _timeScale;
  _time += _deltaTime;
}

void GameClock::BeginFixedStep() {
  _inFixedStep = true;
  _fixedTime += kFixedDeltaTime;
  ++_fixedStepCount;
}

void GameClock::EndFixedStep() { _inFixedStep = false; }

double GameClock::realtimeSinceStartup() const {
  return _realtimeSource ? _realtimeSource() : _virtualRealtime;
}

}  // namespace engine
