#include "content/NoticeBoard.h"

#include "content/CanvasOrder.h"
#include "content/ScreenLayout.h"
#include "content/UiKit.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/levels/SaveManager.h"

namespace content {

namespace {
constexpr float kPanelHeight = 210.0f;  // canvas units: four lines of notices
}  // namespace

void NoticeBoard::Update() {
  const double now = engine::Time::realtimeSinceStartup();
  std::vector<std::string> notices = Tarnkit::SaveManager::TakeNotices();
  if (!notices.empty()) {
    std::string all;
    for (const std::string& n : notices) all += (all.empty() ? "" : "\n") + n;
    if (engine::Text* t = text.get()) t->SetText(all);
    if (engine::GameObject* p = panel.get()) p->SetActive(true);
    _hideAt = now + kShowSeconds;
  } else if (_hideAt >= 0.0 && now >= _hideAt) {
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
    _hideAt = -1.0;
  }
}

NoticeBoard* NoticeBoard::Build() {
  engine::GameObject* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("NoticeCanvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(CanvasOrder::kNotices);
  canvas->raycasting = false;  // read, never pressed: presses go to what lies under it
  auto* board = canvasObject->AddComponent<NoticeBoard>();
  // Just over the bottom band, across the safe area: off the coin box, the HUD, the menu's
  // buttons and the advert's strip on every phone shape.
  engine::GameObject* panel = engine::GameObject::CreateWith<engine::RectTransform>("SaveNotice", canvasObject->transform());
  auto* rect = ui::Rect(panel);
  rect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  rect->SetPivot({0.5f, 0.0f});
  rect->SetSizeDelta({-2.0f * ScreenLayout::kSafeMargin, kPanelHeight});
  rect->SetAnchoredPosition({0.0f, ScreenLayout::kBottomInset + ScreenLayout::kBottomBand});
  ui::Panel(panel, ui::palette::kPanelLit, 40.0f)->SetRaycastTarget(false);
  engine::Text* text = ui::Label(ui::Stretch("Text", panel->transform()), "", 34.0f, ui::palette::kGold);
  panel->SetActive(false);
  board->panel = panel;
  board->text = text;
  return board;
}

}  // namespace content
