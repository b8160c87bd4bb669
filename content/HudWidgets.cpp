#include "content/HudWidgets.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/HUD.h"
#include "game/shared/GameSettings.h"

namespace content {

void PinRow::LateUpdate() {
  std::vector<engine::RectTransform*> shown;
  for (engine::Transform* child : transform()->children()) {
    if (child->gameObject()->activeSelf()) shown.push_back(static_cast<engine::RectTransform*>(child));
  }
  const float first = -0.5f * spacing * static_cast<float>(shown.empty() ? 0 : shown.size() - 1);
  for (size_t i = 0; i < shown.size(); ++i) {
    const glm::vec2 at{first + spacing * static_cast<float>(i), 0.0f};
    if (shown[i]->anchoredPosition() != at) shown[i]->SetAnchoredPosition(at);
  }
}

void HudStickFeed::Update() {
  HUD* hud = HUD::Instance;
  if (!hud || !hud->gameSettings || !hud->gameSettings->showVirtualStick) return;
  const engine::Canvas* canvas = hud->canvas.get();
  if (!canvas || !canvas->enabled()) return;  // not in play
  const glm::vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  const glm::vec2 at = engine::Input::pointerPosition() / screen;
  if (engine::Input::GetPointerDown()) {
    if (!_started) {
      _started = true;
      hud->GameManager_OnGameStart();
    }
    hud->ActiveVirtualStick(at);
  } else if (engine::Input::GetPointer()) {
    hud->MoveVirtualStick(at);
  } else if (engine::Input::GetPointerUp()) {
    hud->InactiveVirtualStick();
  }
}

}  // namespace content
