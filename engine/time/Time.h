// Static read access to the current engine's clocks, named as the game reads them.
#pragma once

#include <cstdint>

#include "engine/time/GameClock.h"

namespace engine {

/// The clocks of the running engine. Every call reads the clock bound with Bind; with none
/// bound (code running outside an engine) the clocks read zero.
class Time {
 public:
  static void Bind(GameClock* clock) { _clock = clock; }  ///< the engine binds its clock
  static GameClock* Bound() { return _clock; }

  static double time();                  ///< scaled game time, seconds
  static float deltaTime();              ///< scaled frame delta (the fixed step inside one)
  static double unscaledTime();          ///< game time that ignores the time scale
  static float unscaledDeltaTime();
  static double realtimeSinceStartup();  ///< real seconds since start-up
  static double timeSinceLevelLoad();    ///< scaled seconds since the last scene load
  static float timeScale();
  static void SetTimeScale(float scale);  ///< 0 pauses everything on the scaled clock
  static float fixedDeltaTime() { return GameClock::kFixedDeltaTime; }
  static int64_t frameCount();

 private:
  static inline GameClock* _clock = nullptr;
};

}  // namespace engine
