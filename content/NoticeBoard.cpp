#include "content/NoticeBoard.h"

#include "content/UiKit.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/levels/SaveManager.h"

namespace content {

namespace {
constexpr int kNoticeCanvasOrder = 50;  // over the flow's canvas and its windows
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
  canvas->SetSortingOrder(kNoticeCanvasOrder);
  canvas->raycasting = false;  // read, never pressed: presses go to what lies under it
  auto* board = canvasObject->AddComponent<NoticeBoard>();
  engine::GameObject* panel =
      ui::Box("SaveNotice", canvasObject->transform(), {0.5f, 0.0f}, {0.0f, 115.0f}, {1040.0f, 210.0f});
  ui::Fill(panel, ui::palette::kPanel)->SetRaycastTarget(false);
  engine::Text* text = ui::Label(ui::Stretch("Text", panel->transform()), "", 34.0f, ui::palette::kGold);
  panel->SetActive(false);
  board->panel = panel;
  board->text = text;
  return board;
}

}  // namespace content
