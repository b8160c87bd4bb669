// A won level's coins, played headless: the reward is in the saved file with the next level
// before the win state comes (a quit in between keeps it), the coins burst and land in the
// counter, which settles on the saved total, paid once; and with the player's switches off
// nothing is heard or felt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/flow/GameLevelInfo.h"
#include "game/flow/SoundSwitches.h"
#include "game/hud/CoinManager.h"
#include "game/hud/CurrencyHUD.h"
#include "game/hud/ScreenEnd.h"
#include "game/levels/SaveManager.h"
#include "game/screens/ScreenFade.h"
#include "game/screens/UIManager.h"
#include "tests/e2e/FlowGame.h"

namespace {

using e2e::FlowEndToEnd;

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

class CoinsEndToEnd : public FlowEndToEnd {
 protected:
  std::string SavedFile() const {
    Tarnkit::SaveManager::FinishWrites();  // the game saves in the background
    std::ifstream in(dataDir / "Save.s");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // From the menu to the frame of the win: two throws take level 1's two tiles.
  void PlayToTheWin(engine::Engine& game) {
    ASSERT_TRUE(e2e::WaitForMenu(game));
    ASSERT_TRUE(e2e::TapMenu(game));
    SwipeUp(game);
    e2e::SwipeUp(game);
    for (int i = 0; i < 600 && !Tarnkit::LevelManager::Instance->stats().ended(); ++i) Frames(game, 1);
    ASSERT_TRUE(Tarnkit::LevelManager::Instance->stats().won);
  }
};

TEST_F(CoinsEndToEnd, AWonLevelSavesItsCoinsAtOnceAndTheyLandInTheCounterOnce) {
  engine::Engine game;
  StartGame(game);
  PlayToTheWin(game);
  content::FlowData& flow = content::Flow();
  const int reward = std::dynamic_pointer_cast<GameLevelInfo>(flow.levels.At(0))->CoinsReward();
  ASSERT_GT(reward, 0);
  EXPECT_NE(flow.stateMachine.currentState(), &flow.win) << "a second before the win state";
  const std::string file = SavedFile();
  EXPECT_NE(file.find("<coins>" + std::to_string(reward) + "</coins>"), std::string::npos) << file;
  EXPECT_NE(file.find("<level>2</level>"), std::string::npos) << "with the next level, in the same save";
  CurrencyHUD* hud = CurrencyHUD::Instance();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->totalCoinsText.get()->text(), "0") << "the counter counts the coins in as they land";
  EXPECT_EQ(static_cast<int>(CoinManager::listCoins.size()), reward);

  ASSERT_TRUE(e2e::WaitForWindow(game, "WinScreen"));
  Frames(game, 90);
  EXPECT_EQ(CoinManager::CoinsInFlight(), 0);
  EXPECT_EQ(hud->totalCoinsText.get()->text(), std::to_string(reward)) << "settled on the save";
  EXPECT_EQ(flow.money.value(), reward);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, reward) << "paid once";
  EXPECT_EQ(Count(feltTrace, "sound: Win"), 1);
  EXPECT_EQ(Count(feltTrace, "sound: CoinBurst"), 1);
  EXPECT_GE(Count(feltTrace, "sound: CoinArrival"), 3) << "a rattle of chimes";
  EXPECT_LE(Count(feltTrace, "sound: CoinArrival"), reward);
  EXPECT_GE(Count(feltTrace, "haptic: LightImpact"), reward) << "a pulse per coin";
  EXPECT_GE(Count(feltTrace, "sound: Capture"), 2);
  EXPECT_GE(Count(feltTrace, "sound: Snap"), 2);

  // The next level: the counter of the new scene shows the same saved total.
  ASSERT_TRUE(e2e::TapEndGameButton(game));
  ASSERT_TRUE(e2e::WaitForMenu(game));
  ASSERT_NE(CurrencyHUD::Instance(), nullptr);
  EXPECT_EQ(CurrencyHUD::Instance()->totalCoinsText.get()->text(), std::to_string(reward));
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, reward);
}

// The end screen is the win window's content: one press counts the reward (already paid)
// into the counter, bursts the counter's coins, fades to black and back, then loads the next
// level; the coins are in the record once, and a second press in between does nothing.
TEST_F(CoinsEndToEnd, TheCollectSequenceShowsThePaidRewardAndCreditsNothing) {
  engine::Engine game;
  StartGame(game);
  PlayToTheWin(game);
  const int reward = std::dynamic_pointer_cast<GameLevelInfo>(content::Flow().levels.At(0))->CoinsReward();
  ASSERT_TRUE(e2e::WaitForWindow(game, "WinScreen"));
  Frames(game, 90);
  ScreenEnd* end = ScreenEnd::Instance();
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->collectedCoinsText->text(), std::to_string(reward));
  EXPECT_EQ(end->titleText->text(), "LEVEL COMPLETE");
  EXPECT_EQ(end->buttonText->text(), "CONTINUE");
  end->collectBtn->Press();
  EXPECT_FALSE(end->collectBtn->gameObject()->activeSelf()) << "no second press";
  end->collectBtn->Press();
  bool black = false;
  Tarnkit::ScreenFade* fade = Tarnkit::UIManager::Instance->fadeScreen.get();
  ASSERT_NE(fade, nullptr);
  for (int i = 0; i < 600 && !e2e::Loading(); ++i) {
    Frames(game, 1);
    if (fade->content()->activeSelf() && fade->fadeImage->color().a == 1.0f) black = true;
    EXPECT_LE(Tarnkit::SaveManager::saveContainer.progression.coins, reward);
  }
  EXPECT_TRUE(black) << "faded to black on the way";
  ASSERT_TRUE(e2e::Loading()) << "then the next level";
  EXPECT_EQ(end->collectedCoinsText->text(), "0");
  ASSERT_TRUE(e2e::WaitForMenu(game));
  EXPECT_EQ(content::Flow().money.value(), reward) << "credited once";
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, reward);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 2);
  EXPECT_EQ(CurrencyHUD::Instance()->totalCoinsText.get()->text(), std::to_string(reward));
}

TEST_F(CoinsEndToEnd, WithTheSwitchesOffALevelIsNeitherHeardNorFelt) {
  std::filesystem::create_directories(dataDir);
  Tarnkit::SaveContainer saved;
  saved.settings.isSoundsOn = false;
  saved.settings.isVibrationsOn = false;
  ASSERT_TRUE(saved.Save((dataDir / "Save.s").string()));
  engine::PlayerPrefs::SetInt(SoundSwitches::kMusicOnKey, 0);
  engine::Engine game;
  StartGame(game);
  PlayToTheWin(game);
  ASSERT_TRUE(e2e::WaitForWindow(game, "WinScreen"));
  Frames(game, 90);
  ASSERT_GT(Tarnkit::SaveManager::saveContainer.progression.coins, 0) << "the level was won and paid";
  EXPECT_TRUE(feltTrace.empty()) << feltTrace.front();
}

}  // namespace
