/*
 * Polls the back press each frame and lets HandleBack try the window stack, then the callback,
 * then the target, stopping at the first that applies.
 */
#include "framework/ui/BackButtonBehaviour.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "framework/windows/Window.h"
#include "framework/windows/WindowManager.h"

namespace Framework {

void BackButtonBehaviour::Update() {
  if (!_on || !engine::Input::backPressed()) return;
  const long long frame = engine::Time::frameCount();
  if (_handledFrame == frame) return;
  // A behaviour that did nothing leaves the frame unclaimed, so another one can still take the
  // press.
  if (HandleBack()) _handledFrame = frame;
}

bool BackButtonBehaviour::HandleBack() {
  if (closesStackedWindows) {
    if (Window* top = WindowManager::topOfStack()) {
      top->Close(WindowCloseMode::UserControlled, true);
      return true;
    }
  }
  if (onBack) {
    onBack();
    return true;
  }
  if (engine::GameObject* t = target.get()) {
    t->SetActive(!t->activeSelf());
    return true;
  }
  return false;
}

}  // namespace Framework
