/*
 * Runs a window's life: Initialize records how it is opened, Open activates the object and starts
 * the pop, and Close reverses that, at once or after CloseAnimation. Open and Close both stop
 * running coroutines first, so an opening and a closing animation never compete over the object.
 * Each also reports to WindowManager, which keeps its lists in step with _isOpen.
 */
#include "framework/windows/Window.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "framework/Verbose.h"
#include "framework/windows/WindowManager.h"

namespace Framework {

bool Window::Initialize(WindowOpenMode openMode, const ParameterContainer&, bool refreshed) {
  _openMode = openMode;
  _refreshed = refreshed;
  _initialized = true;
  return true;
}

void Window::Open(const std::string& analyticsSource, bool playSound, bool animate) {
  StopAllCoroutines();  // a closing animation still running must not hide it again
  gameObject()->SetActive(true);
  _analyticsSource = analyticsSource;
  _isOpen = true;
  ++_openCount;
  WindowManager::Opened(this);
  Verbose::Print("window: " + windowId());
  if (playSound && _openingSound) _openingSound(*this);
  _openAnimated = animate && _animationsAllowed && gameObject()->activeInHierarchy();
  // A pop cut short by a close must not leave a reopened window small.
  if (engine::Transform* t = AnimatedTransform()) t->SetLocalScale(glm::vec3(1.0f));
  if (_openAnimated) StartCoroutine(OpenAnimation());
}

void Window::Close(WindowCloseMode closeMode, bool animate) {
  if (!_isOpen) return;
  // Cleared before any outside code runs, so a Closed handler that calls Close again returns at
  // the top.
  _isOpen = false;
  _lastCloseMode = closeMode;
  WindowManager::Closed(this);
  StopAllCoroutines();
  if (animate && _animationsAllowed && gameObject()->activeInHierarchy()) {
    StartCoroutine(CloseThenHide());
  } else {
    gameObject()->SetActive(false);
  }
  // Handlers find the window already off the manager's lists, though its object may still be
  // active while a closing animation plays.
  Closed.Invoke(*this);
}

void Window::OnDestroy() {
  // A window destroyed while open leaves the manager's lists too, but Closed is not raised.
  if (_isOpen) WindowManager::Closed(this);
  _isOpen = false;
}

engine::Transform* Window::AnimatedTransform() {
  if (engine::Transform* t = animationTarget.get()) return t;
  return transform();
}

engine::Routine Window::OpenAnimation() {
  // On the unscaled clock, stepped here rather than in a nested routine: a close stops it
  // at any frame.
  const float from = openScaleFrom;
  // With 0 or less the loop is skipped and the window snaps to full size.
  const float seconds = openSeconds;
  double elapsed = 0.0;
  while (elapsed < seconds) {
    const float t = static_cast<float>(elapsed / seconds);
    if (engine::Transform* tr = AnimatedTransform()) {
      // From 0.8, an eased value of 0.5 gives scale 0.9; OutBack overshoots 1 before settling, so
      // the scale briefly passes full size.
      tr->SetLocalScale(glm::vec3(from + (1.0f - from) * engine::EvaluateEase(engine::Ease::OutBack, t)));
    }
    co_await engine::NextFrame{};
    elapsed += engine::Time::unscaledDeltaTime();
  }
  if (engine::Transform* tr = AnimatedTransform()) tr->SetLocalScale(glm::vec3(1.0f));
}

engine::Routine Window::CloseAnimation() { co_return; }

engine::Routine Window::CloseThenHide() {
  co_await CloseAnimation();
  if (!_isOpen) gameObject()->SetActive(false);
}

}  // namespace Framework
