// The pointer questions game code asks of the UI, on the current engine's UISystem.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {

class EventSystem {
 public:
  /// Whether the pointer is over a raycast target of an enabled canvas (as of this frame's
  /// input); false when no canvas exists.
  static bool IsPointerOverUI() {
    const UISystem* ui = current();
    return ui && ui->IsPointerOverUI();
  }
  /// The UI system of the current engine, or null before the first canvas.
  static UISystem* current() {
    Engine* e = Engine::Current();
    return e ? e->FindSubsystem<UISystem>() : nullptr;
  }
};

}  // namespace engine
