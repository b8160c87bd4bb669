/*
 * Makes the template of a level that consists of a message and a button. The reason is shortened
 * once, when the template is made, and copied into the builder, so the caller's string need not
 * live on. Pressing the button runs PassOver, which moves the saved level on first and then asks
 * the controller to change to it.
 */
#include "content/UnplayableLevelTemplate.h"
#include "content/Texts.h"

#include "content/CanvasOrder.h"
#include "content/FlowData.h"
#include "content/SafeAreaFit.h"
#include "content/UiKit.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelSelection.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UnplayableLevel.h"

namespace content {

namespace {

// At most this much of the reason is shown: it quotes a file from outside.
constexpr size_t kMaxReasonLength = 300;

std::string Bounded(const std::string& reason) {
  if (reason.size() <= kMaxReasonLength) return reason;
  // The byte at `cut` is the first one dropped. If byte 300 continues a letter begun at 299, the
  // cut moves back to 299 and the whole letter goes. The dots come on top of the limit.
  size_t cut = kMaxReasonLength;
  while (cut > 0 && (static_cast<unsigned char>(reason[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 letter
  return reason.substr(0, cut) + "...";
}

void PassOver() {
  Tarnkit::LevelManager* manager = Tarnkit::LevelManager::Instance;
  // Without a manager, or when the skip is refused, nothing changes and the panel stays.
  if (!manager || !manager->SkipLevel()) return;
  // The saved level moved on: its entry is the next place of the catalogue.
  GameController* controller = GameController::Instance();
  // Must be read after the skip; before it, this would be the unplayable entry again.
  Framework::LevelCollection::Entry next = LevelSelection::SavedLevelEntry(Flow().levels);
  if (controller && next) controller->ChangeLevel(next);
}

}  // namespace

engine::ObjectTemplate MakeUnplayableLevelTemplate(const std::string& name, const std::string& reason) {
  engine::ObjectTemplate t;
  t.name = name;
  const std::string shown = Bounded(reason);
  // Captures the text by value, as the template may build long after this function returned.
  t.build = [shown](engine::GameObject& root) {
    root.AddComponent<Tarnkit::Level>();
    auto* unplayable = root.AddComponent<Tarnkit::UnplayableLevel>();
    unplayable->reason = shown;
    engine::GameObject* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("UnplayableCanvas",
                                                                                             root.transform());
    canvasObject->AddComponent<engine::Canvas>()->SetSortingOrder(CanvasOrder::kLevelPanel);
    engine::GameObject* holder =
        ui::Box("UnplayableFit", canvasObject->transform(), {0.5f, 0.5f}, {0.0f, 150.0f}, {940.0f, 560.0f});
    holder->AddComponent<SafeAreaFit>();
    engine::GameObject* panel = ui::Stretch("UnplayablePanel", holder->transform());
    ui::Panel(panel, ui::palette::kPanelLit);
    engine::GameObject* text = ui::Box("Message", panel->transform(), {0.5f, 1.0f}, {0.0f, -190.0f}, {860.0f, 330.0f});
    unplayable->message = ui::Label(text, shown, 38.0f);
    unplayable->nextButton = ui::MakeButton("NextLevelButton", panel->transform(), {0.5f, 0.0f}, {0.0f, 110.0f},
                                            {480.0f, 140.0f}, Tx(TextId::kNextLevel), ui::palette::kGreen, "UnplayableLevel",
                                            PassOver);
  };
  return t;
}

}  // namespace content
