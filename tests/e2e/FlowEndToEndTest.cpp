// The whole loop, headless from a fresh data directory: splash, menu, play, win, the next
// level, a lost level, and its retry, with what each step shows, saves and loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/AutoplayBot.h"
#include "content/FlowData.h"
#include "content/GameplayScene.h"
#include "content/SplashScene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "framework/Verbose.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/flow/GameLevelInfo.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "game/services/AdsManager.h"
#include "game/services/DoubleRewardOffer.h"
#include "sdk/ads/AdsSdk.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "tests/e2e/FlowDriver.h"
#include "tests/support/TempPath.h"

namespace {

class FlowEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = test_support::UniqueTempPath("tl_e2e_flow");
    std::filesystem::remove_all(dataDir);
    engine::Application::SetDataDirectory(dataDir.string());
    e2e::ResetGame();
    Framework::Verbose::SetEnabled(true);
    Framework::Verbose::SetSink([this](const std::string& line) {
      if (line.rfind("ads:", 0) == 0) {
        adsTrace.push_back(line);
      } else if (line.rfind("analytics:", 0) != 0) {
        trace.push_back(line);
      }
    });
  }
  void TearDown() override {
    Framework::Verbose::SetEnabled(false);
    Framework::Verbose::SetSink(nullptr);
    engine::Application::SetDataDirectory("");
    std::filesystem::remove_all(dataDir);
  }
  // As the app starts: the splash, which loads the saved level.
  static void StartGame(engine::Engine& e) {
    e.GetSubsystem<engine::InputSystem>();
    content::RegisterScenes(e);
    content::Boot(e);
  }
  static void Frames(engine::Engine& e, int n) {
    for (int i = 0; i < n; ++i) e2e::Frame(e);
  }
  // A throw up, then frames until the glide is over.
  static void SwipeUp(engine::Engine& e) {
    e2e::SwipeUp(e);
    for (int i = 0; i < 600 && PlayerTileGroup::_moving; ++i) Frames(e, 1);
  }
  static const Framework::LevelCollection::Entry& Current() {
    return Framework::LoadingManager::Instance()->currentLevel();
  }
  std::vector<std::string> TakeTrace() { return std::exchange(trace, {}); }

  bool AdsSaid(const std::string& line) const {
    return std::find(adsTrace.begin(), adsTrace.end(), line) != adsTrace.end();
  }
  // From the splash to the win window of level 1.
  void WinTheFirstLevel(engine::Engine& game) {
    StartGame(game);
    ASSERT_TRUE(e2e::WaitForMenu(game));
    ASSERT_TRUE(e2e::TapMenu(game));
    SwipeUp(game);
    SwipeUp(game);
    ASSERT_TRUE(e2e::WaitForWindow(game, "WinScreen"));
  }

  std::filesystem::path dataDir;
  std::vector<std::string> trace;
  std::vector<std::string> adsTrace;  // "ads: …" lines
};

TEST_F(FlowEndToEnd, SplashMenuPlayWinAndTheNextLevel) {
  engine::Engine game;
  StartGame(game);
  content::FlowData& flow = content::Flow();
  ASSERT_GE(flow.levels.size(), 2);

  // The splash loads the saved level (the first, on a first run) and ends in the menu.
  ASSERT_TRUE(e2e::WaitForMenu(game));
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"state: menu"}));
  EXPECT_EQ(Current(), flow.levels.At(0));
  EXPECT_EQ(flow.levelNumber.value(), 1);
  EXPECT_EQ(flow.money.value(), 0);
  ASSERT_NE(Tarnkit::LevelManager::Instance, nullptr);
  EXPECT_EQ(Tarnkit::LevelManager::Instance->registeredTileCount(), 2);

  // Level 1: a tap plays, two throws capture both tiles, the win window credits the reward.
  ASSERT_TRUE(e2e::TapMenu(game));
  SwipeUp(game);
  SwipeUp(game);
  ASSERT_TRUE(Tarnkit::LevelManager::Instance->stats().won);
  ASSERT_TRUE(e2e::WaitForWindow(game, "WinScreen"));
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"state: in-game", "state: win", "window: WinScreen"}));
  const int reward = std::dynamic_pointer_cast<GameLevelInfo>(flow.levels.At(0))->CoinsReward();
  EXPECT_GT(reward, 0);
  EXPECT_EQ(flow.money.value(), reward);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, reward) << "the money is the save's coins";
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 2);

  // Next: the second entry is loaded, and it is what the level manager plays (three tiles).
  ASSERT_TRUE(e2e::TapEndGameButton(game));
  ASSERT_TRUE(e2e::WaitForMenu(game));
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"state: idle", "state: menu"}));
  EXPECT_EQ(Current(), flow.levels.At(1));
  EXPECT_EQ(flow.levelNumber.value(), 2);
  EXPECT_EQ(flow.levelPosition.value(), 1);
  ASSERT_NE(Tarnkit::LevelManager::Instance, nullptr);
  EXPECT_EQ(Tarnkit::LevelManager::Instance->registeredTileCount(), 3);
}

TEST_F(FlowEndToEnd, TheRestartButtonPlaysTheLevelAgainFromItsStart) {
  engine::Engine game;
  StartGame(game);
  content::FlowData& flow = content::Flow();
  ASSERT_TRUE(e2e::WaitForMenu(game));
  ASSERT_TRUE(e2e::TapMenu(game));
  SwipeUp(game);
  for (int i = 0; i < 300 && Tarnkit::LevelManager::Instance->registeredTileCount() > 1; ++i) Frames(game, 1);
  ASSERT_EQ(Tarnkit::LevelManager::Instance->registeredTileCount(), 1) << "one of the two tiles taken";
  ASSERT_FALSE(Tarnkit::LevelManager::Instance->stats().ended());
  TakeTrace();

  ASSERT_TRUE(e2e::TapObject(game, "RestartButton"));
  ASSERT_TRUE(e2e::WaitForMenu(game));
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"state: idle", "state: menu"}));
  EXPECT_EQ(Current(), flow.levels.At(0));
  EXPECT_EQ(Tarnkit::LevelManager::Instance->registeredTileCount(), 2) << "the level starts over";
  EXPECT_EQ(flow.money.value(), 0);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 1);
}

// Level 7 is lost through a real fight: its group (level 2) throws up into a neutral tile
// (level 3 then), and up again into an enemy of level 5. The bot wins level 6 first.
TEST_F(FlowEndToEnd, AFightLostAfterAWinOffersARetryOfTheSameLevel) {
  Tarnkit::SaveContainer saved;
  saved.progression.level = 6;
  std::filesystem::create_directories(dataDir);
  ASSERT_TRUE(saved.Save((dataDir / "Save.s").string()));
  engine::Engine game;
  StartGame(game);
  content::FlowData& flow = content::Flow();
  ASSERT_GE(flow.levels.size(), 7);
  engine::GameObject* runner = engine::GameObject::Create("AppRunner");
  game.DontDestroyOnLoad(runner);
  runner->AddComponent<app::AutoplayBot>();

  ASSERT_TRUE(e2e::WaitForMenu(game));
  EXPECT_EQ(Current(), flow.levels.At(5)) << "a returning player resumes at the saved level";
  for (int i = 0; i < 60 * 60 && !e2e::OpenWindow("WinScreen"); ++i) Frames(game, 1);
  ASSERT_TRUE(e2e::WaitForWindow(game, "WinScreen"));
  engine::DestroyImmediate(runner);  // the rest is played by hand
  const int money = flow.money.value();
  EXPECT_EQ(money, std::dynamic_pointer_cast<GameLevelInfo>(flow.levels.At(5))->CoinsReward());
  ASSERT_TRUE(e2e::TapEndGameButton(game));
  ASSERT_TRUE(e2e::WaitForMenu(game));
  EXPECT_EQ(Current(), flow.levels.At(6));
  TakeTrace();

  ASSERT_TRUE(e2e::TapMenu(game));
  SwipeUp(game);
  ASSERT_EQ(Tarnkit::LevelManager::Instance->stats().tilesCaptured, 1);
  SwipeUp(game);
  for (int i = 0; i < 60 * 30 && !Tarnkit::LevelManager::Instance->stats().ended(); ++i) Frames(game, 1);
  const auto stats = Tarnkit::LevelManager::Instance->stats();
  ASSERT_TRUE(stats.ended()) << "the fight ended the level";
  EXPECT_FALSE(stats.won);
  EXPECT_EQ(stats.fightsLost, 1);
  ASSERT_TRUE(e2e::WaitForWindow(game, "LoseScreen"));
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"state: in-game", "state: lose", "window: LoseScreen"}));
  EXPECT_EQ(flow.money.value(), money);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 7);

  // Retry: the same level, fresh, with nothing credited or advanced.
  const engine::Ref<Tarnkit::LevelManager> lost(Tarnkit::LevelManager::Instance);
  ASSERT_TRUE(e2e::TapEndGameButton(game));
  ASSERT_TRUE(e2e::WaitForMenu(game));
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"state: idle", "state: menu"}));
  EXPECT_FALSE(lost) << "a fresh scene";
  EXPECT_EQ(Current(), flow.levels.At(6));
  EXPECT_EQ(flow.levelNumber.value(), 7);
  ASSERT_NE(Tarnkit::LevelManager::Instance, nullptr);
  EXPECT_TRUE(PlayerTileGroup::_canMove);
  EXPECT_EQ(Tarnkit::LevelManager::Instance->stats().tilesCaptured, 0);
  EXPECT_EQ(flow.money.value(), money);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, money);
}

TEST_F(FlowEndToEnd, AnInterstitialBetweenLevelsPausesTheGameAndTheGameGoesOnAfterIt) {
  engine::Engine game;
  WinTheFirstLevel(game);
  EXPECT_TRUE(AdsSaid("ads: banner shown"));
  // The build holds interstitials back for a while after start: a level change now shows none.
  AdsManager* ads = AdsManager::Instance();
  ASSERT_NE(ads, nullptr);
  ASSERT_GT(ads->interstitialAdsDelayFromAwake, 0.0f);
  const int wait = static_cast<int>((ads->interstitialAdsDelayFromAwake + 1.0f) * 60.0f);
  Frames(game, wait);

  ASSERT_TRUE(e2e::TapEndGameButton(game));
  EXPECT_TRUE(AdsSaid("ads: interstitial requested at LevelChange"));
  Frames(game, 2);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "paused under the advert";
  engine::GameObject* advert = game.scene().Find("Advert");
  ASSERT_NE(advert, nullptr);
  EXPECT_TRUE(advert->activeInHierarchy());
  ASSERT_TRUE(e2e::WaitForMenu(game)) << "the next level loads under the advert";
  EXPECT_FALSE(e2e::TapMenu(game)) << "the advert takes the presses";
  for (int i = 0; i < 600 && sdk::AdsSdk::ShowingKind() != sdk::AdKind::None; ++i) Frames(game, 1);
  EXPECT_TRUE(AdsSaid("ads: interstitial closed"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(advert->activeInHierarchy());
  EXPECT_TRUE(e2e::TapMenu(game)) << "and the game goes on";
}

TEST_F(FlowEndToEnd, TheWinWindowsRewardedVideoDoublesTheRewardOnce) {
  engine::Engine game;
  WinTheFirstLevel(game);
  content::FlowData& flow = content::Flow();
  const int reward = std::dynamic_pointer_cast<GameLevelInfo>(flow.levels.At(0))->CoinsReward();
  ASSERT_EQ(flow.money.value(), reward);

  auto* offer = game.scene().FindObjectOfType<DoubleRewardOffer>();
  ASSERT_NE(offer, nullptr);
  engine::GameObject* button = offer->offer.get();
  ASSERT_TRUE(e2e::TapObject(game, "DoubleRewardButton"));
  EXPECT_TRUE(AdsSaid("ads: rewarded video requested at DoubleReward"));
  EXPECT_FALSE(button->activeInHierarchy()) << "one offer, one video";
  Frames(game, 2);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(flow.money.value(), reward) << "nothing before the video has played";
  for (int i = 0; i < 600 && sdk::AdsSdk::ShowingKind() != sdk::AdKind::None; ++i) Frames(game, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(flow.money.value(), 2 * reward);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 2 * reward) << "saved";
  EXPECT_EQ(offer->rewardLabel->text(), "+" + std::to_string(2 * reward));
  Frames(game, 120);
  EXPECT_EQ(flow.money.value(), 2 * reward) << "credited once";
}

}  // namespace
