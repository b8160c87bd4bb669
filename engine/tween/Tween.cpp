/*
 * Carries out a handle's builder and control calls on records that TweenSystem owns. Setters
 * mostly just store values, which the system reads when it next steps the tween; Restart and Kill
 * hand over to the system at once. Flags sit in the hot record, delay, loops and easing shape in
 * the warm one, and the curve and callback in the cold one.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenSystem.h"

namespace engine {

// Each call finds the slot afresh through the system's serial, so a stale handle (or one
// outliving its engine) reaches nothing.

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  TweenSystem* s = nullptr;
  if (auto* h = TweenSystem::Find(*this, &s)) {
    h->ease = ease == Ease::Unset ? kDefaultEase : ease;  // the step tells the default by one value
    // The last SetEase wins: this drops an earlier curve.
    h->curveEase = false;
    TweenSystem::Warm& w = s->WarmOf(_index);
    w.overshoot = std::isnan(overshootOrAmplitude) ? kDefaultEaseOvershoot : overshootOrAmplitude;
    w.period = std::isnan(period) ? 0.0f : std::max(0.0f, period);
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  TweenSystem* s = nullptr;
  if (auto* h = TweenSystem::Find(*this, &s)) {
    h->curveEase = true;
    s->ColdOf(_index).curve = curve;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenSystem* s = nullptr;
  if (auto* h = TweenSystem::Find(*this, &s)) {
    TweenSystem::Warm& w = s->WarmOf(_index);
    w.delay = std::isnan(seconds) ? 0.0f : std::max(0.0f, seconds);
    // Only a tween that has not started yet can still wait before it.
    if (!h->started && (h->state == TweenSystem::State::Waiting || h->state == TweenSystem::State::Running)) {
      // Time already waited counts: after 0.5 s, a new delay of 0.3 lets the tween run, while 2
      // leaves 1.5 s to wait.
      h->state = w.delayElapsed < w.delay ? TweenSystem::State::Waiting : TweenSystem::State::Running;
    }
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  TweenSystem* s = nullptr;
  // A callback set from inside the running one is kept, as Finish puts the old one back only if
  // none was set.
  if (TweenSystem::Find(*this, &s)) s->ColdOf(_index).onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (auto* h = TweenSystem::Find(*this)) h->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  TweenSystem* s = nullptr;
  if (TweenSystem::Find(*this, &s)) {
    TweenSystem::Warm& w = s->WarmOf(_index);
    // Zero loops becomes one. A count lowered below the loops already completed ends the tween at
    // its next loop end.
    w.loops = loops < 0 ? -1 : std::max(1, loops);
    w.loopType = type;
  }
  return *this;
}

void Tween::Restart(bool includeDelay) {
  TweenSystem* s = nullptr;
  if (auto* h = TweenSystem::Find(*this, &s)) s->RestartSlot(s->PlaceOf(*h), includeDelay);
}

void Tween::Kill(bool complete) {
  TweenSystem* s = nullptr;
  if (auto* h = TweenSystem::Find(*this, &s)) s->KillSlot(s->PlaceOf(*h), complete);
}

void Tween::Pause() {
  // Only the flag changes, so delay and elapsed time resume where they stopped.
  if (auto* h = TweenSystem::Find(*this)) h->paused = true;
}

void Tween::Play() {
  if (auto* h = TweenSystem::Find(*this)) h->paused = false;
}

bool Tween::IsActive() const { return TweenSystem::Find(*this) != nullptr; }

bool Tween::IsPlaying() const {
  const auto* h = TweenSystem::Find(*this);
  // Excludes the Completed state, which Find still accepts while the completion callback runs.
  return h && !h->paused && (h->state == TweenSystem::State::Waiting || h->state == TweenSystem::State::Running);
}

float Tween::Elapsed() const {
  const auto* h = TweenSystem::Find(*this);
  return h ? h->elapsed : 0.0f;
}

float Tween::Duration() const {
  const auto* h = TweenSystem::Find(*this);
  return h ? h->duration : 0.0f;
}

}  // namespace engine
