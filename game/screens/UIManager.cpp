#include "game/screens/UIManager.h"

namespace Tarnkit {

void UIManager::Awake() {
  Instance = this;
  UIManagerBase::Awake();
}

void UIManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  UIManagerBase::OnDestroy();
}

}  // namespace Tarnkit
