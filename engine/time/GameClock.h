// The game's three clocks and the time scale, advanced once per frame by the engine.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// State of every clock the game reads. The engine owns one and advances it in Tick; the
/// static `Time` facade reads the one that is current.
class GameClock {
 public:
  /// The fixed physics step, seconds of game time.
  static constexpr float kFixedDeltaTime = 0.02f;
  /// A frame never advances game time by more than this, so a stall (a breakpoint, a slow
  /// load) does not unleash a burst of fixed steps.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
  /// The fastest the game clock may run; larger scales are clamped to it.
  static constexpr float kMaximumTimeScale = 100.0f;

  /// Starts a new frame of `unscaledDt` seconds of real time (clamped to kMaximumDeltaTime).
  void BeginFrame(float unscaledDt);
  /// Enters or leaves a fixed step; while inside, deltaTime reads the fixed step (each step
  /// is 0.02 s of game time whatever the time scale: a slower clock takes fewer steps).
  void BeginFixedStep();
  void EndFixedStep();

  /// Marks the moment a level was loaded, from which timeSinceLevelLoad counts.
  void MarkLevelLoaded() { _levelLoadTime = _time; }

  /// Replaces the source of real time (seconds since start-up). By default real time
  /// advances by each frame's unscaled delta: the virtual clock of tests and headless runs.
  void SetRealtimeSource(std::function<double()> source) { _realtimeSource = std::move(source); }

  double time() const { return _inFixedStep ? _fixedTime : _time; }
  float deltaTime() const { return _inFixedStep ? kFixedDeltaTime : _deltaTime; }
  double unscaledTime() const { return _unscaledTime; }
  float unscaledDeltaTime() const { return _unscaledDeltaTime; }
  double realtimeSinceStartup() const;
  double timeSinceLevelLoad() const { return _time - _levelLoadTime; }
  double fixedTime() const { return _fixedTime; }
  float timeScale() const { return _timeScale; }
  /// Clamped to [0, kMaximumTimeScale]; NaN pauses.
  void SetTimeScale(float scale);
  int64_t frameCount() const { return _frameCount; }
  int64_t fixedStepCount() const { return _fixedStepCount; }
  bool inFixedStep() const { return _inFixedStep; }

  /// Scaled game time not yet consumed by fixed steps.
  double fixedAccumulator() const { return _time - _fixedTime; }

 private:
  double _time = 0.0;
  double _fixedTime = 0.0;
  double _unscaledTime = 0.0;
  double _virtualRealtime = 0.0;
  double _levelLoadTime = 0.0;
  float _deltaTime = 0.0f;
  float _unscaledDeltaTime = 0.0f;
  float _timeScale = 1.0f;
  int64_t _frameCount = 0;
  int64_t _fixedStepCount = 0;
  bool _inFixedStep = false;
  std::function<double()> _realtimeSource;
};

}  // namespace engine
