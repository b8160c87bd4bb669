// The handle of one running tween: builder calls that chain, and control (restart, kill).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class AnimationCurve;
class TweenSystem;

/// What happens at the end of each loop but the last.
enum class LoopType : uint8_t {
  Restart,  ///< jump back to the start value
  Yoyo,     ///< run backwards to the start value, then forwards again
};

/// A safe, copyable handle. Once its tween has finished or been killed (or its target has
/// been destroyed) every call is a no-op and IsActive() is false; a handle never reaches
/// another tween that later reuses the same storage. Builder calls return the handle so
/// they chain: `Tweens::Scale(t, 1, 0.5f).SetEase(Ease::OutElastic).OnComplete(f);`.
class Tween {
 public:
  Tween() = default;  ///< an empty handle: inactive

  /// The easing (default OutQuad). `overshootOrAmplitude` shapes Back and Elastic;
  /// `period` is the Elastic period in seconds (0: 0.3 of the duration).
  Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultEaseOvershoot, float period = 0.0f);
  /// Eases by a curve: its value at (progress × last key time) is the eased fraction.
  Tween& SetEase(const AnimationCurve& curve);
  /// Seconds to wait before starting; the start value is read when the wait is over.
  Tween& SetDelay(float seconds);
  /// Called once when the tween reaches its end (after the last loop); may restart or
  /// kill this tween and start others. Not called when the tween is killed without
  /// completing or dies with its target.
  Tween& OnComplete(std::function<void()> callback);
  /// False (default): runs on scaled game time, frozen at time scale 0. True: unscaled.
  Tween& SetUpdate(bool ignoreTimeScale);
  /// Plays `loops` times in all (-1: forever); the delay only comes before the first.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);

  /// Back to the start values at once and plays again, after the delay when
  /// `includeDelay`. Works from inside the tween's own completion callback.
  void Restart(bool includeDelay = true);
  /// Stops where it is. With `complete` it first jumps to the end value and calls the
  /// completion callback.
  void Kill(bool complete = false);
  void Pause();
  void Play();  ///< resumes after Pause

  /// Not killed, not dead with its target, and not finished (a finishing tween stays
  /// active until its completion callback returns).
  bool IsActive() const;
  /// Active, not paused and not finished (a tween in its delay is playing).
  bool IsPlaying() const;
  /// Seconds played in the current loop (0 during the delay).
  float Elapsed() const;
  float Duration() const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween&) const = default;

 private:
  friend class TweenSystem;
  Tween(uint32_t system, uint32_t index, uint32_t generation)
      : _system(system), _index(index), _generation(generation) {}
  uint32_t _system = 0;  // serial of the TweenSystem that made it (0: none)
  uint32_t _index = 0;
  uint32_t _generation = 0;
};

}  // namespace engine
