/*
 * Answers each clock question from the one GameClock bound through Bind, testing the pointer on
 * every call so that reads also work with no engine bound.
 */
#include "engine/time/Time.h"

namespace engine {

double Time::time() { return _clock ? _clock->time() : 0.0; }
float Time::deltaTime() { return _clock ? _clock->deltaTime() : 0.0f; }
double Time::unscaledTime() { return _clock ? _clock->unscaledTime() : 0.0; }
float Time::unscaledDeltaTime() { return _clock ? _clock->unscaledDeltaTime() : 0.0f; }
double Time::realtimeSinceStartup() { return _clock ? _clock->realtimeSinceStartup() : 0.0; }
double Time::timeSinceLevelLoad() { return _clock ? _clock->timeSinceLevelLoad() : 0.0; }
// Unbound, the scale reads 1, normal speed, not zero.
float Time::timeScale() { return _clock ? _clock->timeScale() : 1.0f; }
void Time::SetTimeScale(float scale) {
  if (_clock) _clock->SetTimeScale(scale);
}
int64_t Time::frameCount() { return _clock ? _clock->frameCount() : 0; }

}  // namespace engine
