/*
 * Keeps the step pins centred and turns pointer input into calls on the HUD's virtual stick.
 * PinRow recomputes its layout each frame from the children then active, while HudStickFeed
 * follows one press through its start, drag and release.
 */
#include "content/HudWidgets.h"

#include <utility>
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
  // Three pins 70 apart start at -70 and end at 70. The empty case avoids subtracting 1 from an
  // unsigned zero.
  const float first = -0.5f * spacing * static_cast<float>(shown.empty() ? 0 : shown.size() - 1);
  for (size_t i = 0; i < shown.size(); ++i) {
    const glm::vec2 at{first + spacing * static_cast<float>(i), 0.0f};
    if (shown[i]->anchoredPosition() != at) shown[i]->SetAnchoredPosition(at);
  }
}

void HudStickFeed::Update() {
  HUD* hud = HUD::Instance;
  const engine::Canvas* canvas = hud ? hud->canvas.get() : nullptr;
  // The press that started play (the menu's tap) came before the HUD was open: only presses
  // from the frame after it opened belong to play.
  const bool open = canvas && canvas->enabled();
  // Updated before the early return, so closing the HUD is noticed too.
  const bool wasOpen = std::exchange(_wasOpen, open);
  if (!open || !wasOpen || !hud->gameSettings || !hud->gameSettings->showVirtualStick) return;
  const glm::vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  // A fraction of the screen: x = 270 on a width of 1080 gives 0.25.
  const glm::vec2 at = engine::Input::pointerPosition() / screen;
  if (engine::Input::GetPointerDown()) {
    if (!_started) {
      _started = true;
      hud->GameManager_OnGameStart();
    }
    _pressed = true;
    hud->ActiveVirtualStick(at);
  } else if (_pressed && engine::Input::GetPointer()) {
    // A press begun before the HUD opened never set _pressed, so its drag is ignored.
    hud->MoveVirtualStick(at);
  } else if (_pressed && !engine::Input::GetPointer()) {
    _pressed = false;
    hud->InactiveVirtualStick();
  }
}

}  // namespace content
