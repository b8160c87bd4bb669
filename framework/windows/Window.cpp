#include "framework/windows/Window.h"

#include "engine/core/GameObject.h"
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
  if (_openAnimated) StartCoroutine(OpenAnimation());
}

void Window::Close(WindowCloseMode closeMode, bool animate) {
  if (!_isOpen) return;
  _isOpen = false;
  _lastCloseMode = closeMode;
  WindowManager::Closed(this);
  StopAllCoroutines();
  if (animate && _animationsAllowed && gameObject()->activeInHierarchy()) {
    StartCoroutine(CloseThenHide());
  } else {
    gameObject()->SetActive(false);
  }
  Closed.Invoke(*this);
}

void Window::OnDestroy() {
  if (_isOpen) WindowManager::Closed(this);
  _isOpen = false;
}

engine::Routine Window::OpenAnimation() { co_return; }
engine::Routine Window::CloseAnimation() { co_return; }

engine::Routine Window::CloseThenHide() {
  co_await CloseAnimation();
  if (!_isOpen) gameObject()->SetActive(false);
}

}  // namespace Framework
