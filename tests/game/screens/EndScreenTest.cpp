// The end screen's count on the virtual clock with the coin counter, and the collect
// sequence in its order: count and burst side by side, a pause, the fade out and back.
#include <filesystem>
#include <string>

#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/hud/CurrencyHUD.h"
#include "game/hud/ScreenEnd.h"
#include "game/levels/SaveManager.h"
#include "game/screens/ScreenFade.h"
#include "game/screens/UIManager.h"
#include "tests/game/ui/UiFixture.h"
#include "tests/support/TempPath.h"

namespace {

using engine::GameObject;

// Builds the coin counter and the end screen as two panels over an empty save directory. The tests
// set the saved coins, call UIEndGame to fill the panel and then run the count, alone or as part
// of the collect sequence, comparing the two texts with the record.
class EndScreenTest : public ui_test::UiTest {
 protected:
  EndScreenTest() {
    std::filesystem::remove_all(dir);
    engine::Application::SetDataDirectory(dir.string());
    // The save record is static and outlives a test, so it is reset once the data directory points
    // to the new place.
    Tarnkit::SaveManager::ResetStatics();
    counter = MakePanel<CurrencyHUD>("Counter", [](CurrencyHUD& h, GameObject& root) {
      h.totalCoinsText = GameObject::CreateWith<engine::RectTransform>("Total", root.transform())->AddComponent<engine::Text>();
    });
    end = MakePanel<ScreenEnd>("End", [](ScreenEnd& e, GameObject& root) {
      auto make = [&](const char* n) { return GameObject::CreateWith<engine::RectTransform>(n, root.transform()); };
      e.collectedCoinsText = make("Coins")->AddComponent<engine::Text>();
      e.titleText = make("Title")->AddComponent<engine::Text>();
      e.collectBtn = make("Collect")->AddComponent<engine::Button>();
    });
  }
  // Runs before the base fixture is torn down. The record and the directory path are put back
  // before the files are deleted.
  ~EndScreenTest() override {
    Tarnkit::SaveManager::ResetStatics();
    engine::Application::SetDataDirectory("");
    std::filesystem::remove_all(dir);
  }
  std::string Panel() const { return end->collectedCoinsText->text(); }
  std::string Counter() const { return counter->totalCoinsText->text(); }

  const std::filesystem::path dir = test_support::UniqueTempPath("tl_end_screen");
  CurrencyHUD* counter = nullptr;
  ScreenEnd* end = nullptr;
};

TEST_F(EndScreenTest, CountsThePaidCoinsIntoTheCounterWithoutCreditingThem) {
  // The 250 already include the 50 on the panel, so the counter has to start from 250 - 50 = 200.
  Tarnkit::SaveManager::saveContainer.progression.coins = 250;  // the win has paid 50
  Frames(1);
  end->UIEndGame(true, 50);
  EXPECT_EQ(Panel(), "50");
  // StartCoroutine runs up to the first wait at once: without any frame one coin has moved, giving
  // 49 and 201.
  auto count = end->StartCoroutine(end->CollectCoinsCoutdownEnd());
  EXPECT_EQ(Panel(), "49");
  EXPECT_EQ(Counter(), "201");
  Seconds(0.1);
  const int panel = std::stoi(Panel());
  const int shown = std::stoi(Counter());
  EXPECT_LT(panel, 49);
  // Moving n coins gives (50 - n) + (200 + n), so the sum holds at whatever point the count is
  // read.
  EXPECT_EQ(panel + shown, 250) << "every coin leaves the panel into the counter";
  Seconds(1.0);
  EXPECT_FALSE(count.IsRunning()) << "cut short after a second";
  EXPECT_EQ(Panel(), "0");
  EXPECT_EQ(Counter(), "250");
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 250) << "nothing credited";

  end->UIEndGame(false, 0);  // nothing to count: settled at the first step
  auto none = end->StartCoroutine(end->CollectCoinsCoutdownEnd());
  EXPECT_FALSE(none.IsRunning());
  EXPECT_EQ(Panel(), "0");
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 250);
}

TEST_F(EndScreenTest, CollectRunsTheCountTheFadeOutAndBackThenGoesOn) {
  auto* manager = GameObject::Create("UIManager")->AddComponent<Tarnkit::UIManager>();
  engine::ObjectTemplate t;
  t.name = "Fade";
  t.build = [](GameObject& root) {
    // The child comes before the component, because the screen needs it in its creation step.
    GameObject::CreateWith<engine::RectTransform>("Parent", root.transform())->AddComponent<engine::RawImage>();
    root.AddComponent<Tarnkit::ScreenFade>();
  };
  auto* fade = engine::InstantiateAs<Tarnkit::ScreenFade>(t);
  // Registered before the first frame, in which the manager looks for its fade.
  manager->screens = {fade};
  Tarnkit::SaveManager::saveContainer.progression.coins = 120;
  Frames(1);
  int wentOn = 0;
  end->afterCollect = [&] { ++wentOn; };
  end->UIEndGame(true, 20);
  end->OnClickCollectEndScreen();
  EXPECT_FALSE(end->collectBtn->gameObject()->activeSelf()) << "no second press";
  bool sawBlack = false;
  double blackAt = -1.0, clearAt = -1.0;
  // Gives up after five seconds, so a sequence that hangs fails the checks below and does not
  // block the run.
  for (int i = 0; i < 60 * 5 && !wentOn; ++i) {
    Frames(1);
    const bool on = fade->content()->activeSelf();
    if (on && fade->fadeImage->color().a == 1.0f && !sawBlack) {
      sawBlack = true;
      blackAt = engine::Time::time();
    }
    // The loop body completes even in the frame where afterCollect runs, so a fade hidden in that
    // same frame still gets its time.
    if (sawBlack && !on && clearAt < 0.0) clearAt = engine::Time::time();
  }
  EXPECT_EQ(wentOn, 1);
  EXPECT_TRUE(sawBlack);
  EXPECT_GE(blackAt, 1.0) << "the burst, half a second, then half a second of fade";
  // The tolerance of 0.05 seconds is three frames.
  EXPECT_NEAR(clearAt - blackAt, 0.6, 0.05) << "the pause in the black, then the fade back";
  EXPECT_FALSE(fade->content()->activeSelf());
  EXPECT_EQ(Panel(), "0");
  EXPECT_EQ(Counter(), "120");
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 120);
  (void)manager;
}

}  // namespace
