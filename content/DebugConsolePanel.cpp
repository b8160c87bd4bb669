/*
 * Builds the debug window under the canvas, hidden at first, and the invisible corner button under
 * the menu that opens it. Button presses go to the `DebugConsole` component on the window's root;
 * its `saveChanged` event then makes the displayed money and level follow the save.
 */
#include "content/DebugConsolePanel.h"
#include "content/Texts.h"

#include "content/FlowData.h"
#include "content/SafeAreaFit.h"
#include "content/UiKit.h"
#include "engine/core/Object.h"
#include "game/flow/SavedMoney.h"
#include "game/levels/DebugConsole.h"
#include "game/levels/SaveManager.h"

namespace content {

using engine::GameObject;
using namespace ui;

namespace {

constexpr const char* kWindowId = "DebugConsole";
constexpr glm::vec2 kCentre{0.5f, 0.5f};

// What shows the record follows a change at once: the wallet (the money value re-read from
// the save, not a change added to it twice) and the level labels. The sounds read the
// record's switches on every request, so a cleared save applies them from the next sound.
void FollowSave() {
  SavedMoney::Bind(Flow().money);
  // Read from the save container at the moment of the event, so a level step and a cleared save
  // take the same path.
  Flow().levelNumber.SetValue(Tarnkit::SaveManager::saveContainer.progression.level);
}

}  // namespace

void BuildDebugConsole(engine::Transform* menu, engine::Transform* canvas) {
  GameObject* root = Stretch(kWindowId, canvas);
  Fill(Stretch("Dimmer", root->transform()), palette::kDimmer);
  GameObject* holder = Box("PanelFit", root->transform(), kCentre, {0.0f, 0.0f}, {860.0f, 1120.0f});
  holder->AddComponent<SafeAreaFit>();  // 860 units are more than a 21:9 phone has across
  GameObject* panel = Stretch("Panel", holder->transform());
  Fill(panel, palette::kPanel);
  auto* console = root->AddComponent<Tarnkit::DebugConsole>();
  console->saveChanged.Add(console, [] { FollowSave(); });
  engine::Ref<Tarnkit::DebugConsole> self(console);
  // Wraps an action on the console into a handler without arguments. It holds a `Ref` and checks
  // it on every press, so a button that outlives the console does nothing instead of using a dead
  // pointer.
  auto call = [self](auto fn) {
    return [self, fn] {
      if (Tarnkit::DebugConsole* c = self.get()) fn(*c);
    };
  };

  // Offsets are taken from the panel's top edge, so a more negative y is lower down; only the
  // close button is anchored to the bottom.
  Label(Box("Title", panel->transform(), {0.5f, 1.0f}, {0.0f, -80.0f}, {800.0f, 120.0f}), Tx(TextId::kDebug), 84.0f,
        palette::kGold);
  // The labels for level and coins are handed to the console; "1" and "0" are just their first
  // texts.
  console->levelText = Label(Box("LevelText", panel->transform(), {0.5f, 1.0f}, {0.0f, -210.0f}, {800.0f, 90.0f}),
                             Tx(TextId::kLevelLowerFormat, "1"), 64.0f);
  MakeButton("LevelDown", panel->transform(), {0.5f, 1.0f}, {-200.0f, -320.0f}, {360.0f, 110.0f}, Tx(TextId::kLevelDown),
             palette::kOrange, kWindowId, call([](Tarnkit::DebugConsole& c) { c.SetNextLevel(false); }));
  MakeButton("LevelUp", panel->transform(), {0.5f, 1.0f}, {200.0f, -320.0f}, {360.0f, 110.0f}, Tx(TextId::kLevelUp),
             palette::kGreen, kWindowId, call([](Tarnkit::DebugConsole& c) { c.SetNextLevel(true); }));
  console->coinsText = Label(Box("CoinsText", panel->transform(), {0.5f, 1.0f}, {0.0f, -450.0f}, {800.0f, 90.0f}),
                             Tx(TextId::kCoinsFormat, "0"), 64.0f, palette::kGold);
  const struct {
    const char* name;
    const char* caption;
    int64_t amount;
    float x;
  } coinButtons[] = {{"CoinsMinus", "-500", -500, -270.0f}, {"CoinsPlus", "+100", 100, 0.0f},
                     {"CoinsPlusMany", "+10000", 10000, 270.0f}};
  // Three buttons 250 wide at x -270, 0 and 270 span 790 of the panel's 860 units, with gaps of
  // 20.
  for (const auto& b : coinButtons) {
    // Copied so that the handler captures the number itself; the table is a local and is gone by
    // the time a button is pressed.
    const int64_t amount = b.amount;
    MakeButton(b.name, panel->transform(), {0.5f, 1.0f}, {b.x, -560.0f}, {250.0f, 110.0f}, b.caption,
               amount < 0 ? palette::kOrange : palette::kGreen, kWindowId,
               call([amount](Tarnkit::DebugConsole& c) { c.AddCoins(amount); }));
  }
  MakeButton("ClearSave", panel->transform(), {0.5f, 1.0f}, {0.0f, -720.0f}, {560.0f, 120.0f}, Tx(TextId::kClearSave),
             palette::kRed, kWindowId, call([](Tarnkit::DebugConsole& c) { c.ClearSave(); }));
  MakeButton("CloseButton", panel->transform(), {0.5f, 0.0f}, {0.0f, 120.0f}, {480.0f, 130.0f}, Tx(TextId::kClose),
             palette::kBlue, kWindowId, call([](Tarnkit::DebugConsole& c) { c.OnPressClose(); }));
  // Hides the whole window, console component included; the handlers still reach the console
  // through the `Ref`.
  root->SetActive(false);

  // The trigger: invisible but pressable, where nobody taps by chance.
  GameObject* trigger = Box("DebugTrigger", menu, {0.0f, 1.0f}, {90.0f, -90.0f}, {180.0f, 180.0f});
  Fill(trigger, glm::vec4(0.0f));
  // The trigger hangs under `menu`, not under the window's root, so it stays active while the
  // window is hidden.
  trigger->AddComponent<engine::Button>()->onClick.Add(
      call([](Tarnkit::DebugConsole& c) { c.OnDebugConsoleButtonPress(); }));
}

}  // namespace content
