// The whole loop, headless from a fresh data directory: splash, menu, play, win, the next
// level, a lost level, and its retry, with what each step shows, saves and loads.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AutoplayBot.h"
#include "game/flow/GameLevelInfo.h"
#include "game/hud/CurrencyHUD.h"
#include "game/hud/UnitPrefix.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "game/services/AdsManager.h"
#include "game/services/DoubleRewardOffer.h"
#include "sdk/ads/AdsSdk.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "tests/e2e/FlowGame.h"

namespace {

using e2e::FlowEndToEnd;

// Each test plays the complete game in its own engine through simulated pointer input, then
// compares three things: the trace lines the flow prints, the live values in content::Flow(), and
// the save container. TakeTrace empties the trace as it returns it, so a comparison covers just
// the steps since the previous call. Tests that need another start write a save file before
// StartGame, because the splash reads it. Frame loops have an upper bound, so a step that never
// comes ends in a failed check instead of a hang.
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
  // This is the fixture's SwipeUp, which runs frames until PlayerTileGroup::_moving clears, so the
  // second throw starts after the first glide has ended.
  SwipeUp(game);
  SwipeUp(game);
  ASSERT_TRUE(Tarnkit::LevelManager::Instance->stats().won);
  ASSERT_TRUE(e2e::WaitForWindow(game, "WinScreen"));
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"state: in-game", "state: win", "window: WinScreen"}));
  // The reward is read from the level entry, so changing the level's coins does not break the
  // test.
  const int reward = std::dynamic_pointer_cast<GameLevelInfo>(flow.levels.At(0))->CoinsReward();
  EXPECT_GT(reward, 0);
  EXPECT_EQ(flow.money.value(), reward);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, reward) << "the money is the save's coins";
  // The saved level counts from 1 and moves on at the win, before the button is tapped; the
  // entries count from 0, so saved level 2 is levels.At(1).
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 2);

  // Next: the second entry is loaded, and it is what the level manager plays (three tiles).
  ASSERT_TRUE(e2e::TapEndGameButton(game));
  // TapEndGameButton returns as soon as a loading runs; this wait carries it through to the menu.
  ASSERT_TRUE(e2e::WaitForMenu(game));
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"state: idle", "state: menu"}));
  EXPECT_EQ(Current(), flow.levels.At(1));
  EXPECT_EQ(flow.levelNumber.value(), 2);
  EXPECT_EQ(flow.levelPosition.value(), 1);
  ASSERT_NE(Tarnkit::LevelManager::Instance, nullptr);
  // Level 1 registered two tiles, so a manager left over from it could not pass as the new one.
  EXPECT_EQ(Tarnkit::LevelManager::Instance->registeredTileCount(), 3);
}

TEST_F(FlowEndToEnd, TheRestartButtonPlaysTheLevelAgainFromItsStart) {
  engine::Engine game;
  StartGame(game);
  content::FlowData& flow = content::Flow();
  TakeLevelOnesFirstTile(game);
  // A fatal assertion inside a helper returns from that helper only; without this check the test
  // would play on from a half-prepared level.
  if (HasFatalFailure()) return;
  ASSERT_FALSE(Tarnkit::LevelManager::Instance->stats().ended());
  // Drops the lines of reaching play, so the next comparison begins with the restart.
  TakeTrace();

  // Straight back into play: the menu is passed through within the loading, never shown.
  ASSERT_TRUE(e2e::TapObject(game, "RestartButton"));
  // WaitForMenu would time out here: it wants the menu to be current with no loading running, and
  // this restart ends in play.
  for (int i = 0; i < 600 && e2e::Loading(); ++i) Frames(game, 1);
  ASSERT_FALSE(e2e::Loading());
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"state: idle", "state: menu", "state: in-game"}));
  EXPECT_EQ(flow.stateMachine.currentState(), &flow.inGame);
  EXPECT_EQ(Current(), flow.levels.At(0));
  EXPECT_EQ(Tarnkit::LevelManager::Instance->registeredTileCount(), 2) << "the level starts over";
  EXPECT_EQ(flow.money.value(), 0);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 1);
  SwipeUp(game);
  // The glide's end need not be the frame in which the tile leaves the manager, so the count gets
  // up to 300 frames, five seconds, to fall from 2 to 1.
  for (int i = 0; i < 300 && Tarnkit::LevelManager::Instance->registeredTileCount() > 1; ++i) Frames(game, 1);
  EXPECT_EQ(Tarnkit::LevelManager::Instance->registeredTileCount(), 1) << "played at once, no tap on the menu";
}

TEST_F(FlowEndToEnd, ACoinTotalBeyondTheIntRangeIsShownCreditedAndSavedInFull) {
  Tarnkit::SaveContainer saved;
  // Above 2,147,483,647, the largest 32-bit int, so a narrowing anywhere between save, wallet and
  // credit would change the number.
  saved.progression.coins = 3'000'000'000;
  // SetUp removes the directory, so it is made again before the file is written into it.
  std::filesystem::create_directories(dataDir);
  ASSERT_TRUE(saved.Save((dataDir / "Save.s").string()));
  engine::Engine game;
  StartGame(game);
  content::FlowData& flow = content::Flow();
  ASSERT_TRUE(e2e::WaitForMenu(game));
  // Looks the label up on each call, since a level change brings a fresh scene. The fallback text
  // makes a missing wallet fail the comparison instead of dereferencing null.
  auto wallet = [&game]() -> std::string {
    engine::GameObject* amount = game.scene().Find("Amount");
    engine::TextGraphic* text = amount ? amount->GetComponentInChildren<engine::TextGraphic>() : nullptr;
    return text ? text->text() : "(no wallet)";
  };
  EXPECT_EQ(wallet(), "3G") << "large totals read with their metric prefix";

  ASSERT_TRUE(e2e::TapMenu(game));
  SwipeUp(game);
  SwipeUp(game);
  ASSERT_TRUE(e2e::WaitForWindow(game, "WinScreen"));
  // The literal does not fit an int, so the int reward is widened and the sum is done in 64 bits.
  const int64_t expected = 3'000'000'000 + std::dynamic_pointer_cast<GameLevelInfo>(flow.levels.At(0))->CoinsReward();
  EXPECT_EQ(flow.money.value(), expected);
  Tarnkit::SaveManager::FinishWrites();  // the game saves in the background
  // Read back from disk, not from the container in memory, which would hold the total even if
  // writing had cut it.
  auto back = Tarnkit::SaveContainer::Load((dataDir / "Save.s").string());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->progression.coins, expected);
  ASSERT_TRUE(e2e::TapEndGameButton(game));
  ASSERT_TRUE(e2e::WaitForMenu(game));
  EXPECT_EQ(wallet(), Tarnkit::Utils::UnitPrefix::SetMetricPrefix(expected)) << "the next level's wallet";
}

// Level 7 is lost through a real fight: its group (level 2) throws up into a neutral tile
// (level 3 then), and up again into an enemy of level 5. The bot wins level 6 first.
TEST_F(FlowEndToEnd, AFightLostAfterAWinOffersARetryOfTheSameLevel) {
  Tarnkit::SaveContainer saved;
  // Saved level 6 is levels.At(5); the level to lose, 7, is levels.At(6), hence the minimum of
  // seven entries below.
  saved.progression.level = 6;
  std::filesystem::create_directories(dataDir);
  ASSERT_TRUE(saved.Save((dataDir / "Save.s").string()));
  engine::Engine game;
  StartGame(game);
  content::FlowData& flow = content::Flow();
  ASSERT_GE(flow.levels.size(), 7);
  engine::GameObject* runner = engine::GameObject::Create("AppRunner");
  // The splash still has a level to load, and the bot has to survive that change of scene.
  game.DontDestroyOnLoad(runner);
  runner->AddComponent<app::AutoplayBot>();

  ASSERT_TRUE(e2e::WaitForMenu(game));
  EXPECT_EQ(Current(), flow.levels.At(5)) << "a returning player resumes at the saved level";
  // At 60 frames a second this gives the bot one minute of game time. It stops at the window's
  // first frame; the wait after it covers the opening animation.
  for (int i = 0; i < 60 * 60 && !e2e::OpenWindow("WinScreen"); ++i) Frames(game, 1);
  ASSERT_TRUE(e2e::WaitForWindow(game, "WinScreen"));
  engine::DestroyImmediate(runner);  // the rest is played by hand
  // The save was written with no coins set, so the total is exactly level 6's reward. It is kept
  // as the baseline that the loss and the retry must leave alone.
  const int64_t money = flow.money.value();
  EXPECT_EQ(money, std::dynamic_pointer_cast<GameLevelInfo>(flow.levels.At(5))->CoinsReward());
  ASSERT_TRUE(e2e::TapEndGameButton(game));
  ASSERT_TRUE(e2e::WaitForMenu(game));
  EXPECT_EQ(Current(), flow.levels.At(6));
  TakeTrace();

  ASSERT_TRUE(e2e::TapMenu(game));
  SwipeUp(game);
  // The fight is only the intended one, 3 against 5, if the first throw took the neutral tile.
  ASSERT_EQ(Tarnkit::LevelManager::Instance->stats().tilesCaptured, 1);
  SwipeUp(game);
  // The throw is over when the glide is, but the fight may still be running; it gets up to 1800
  // frames, 30 seconds.
  for (int i = 0; i < 60 * 30 && !Tarnkit::LevelManager::Instance->stats().ended(); ++i) Frames(game, 1);
  const auto stats = Tarnkit::LevelManager::Instance->stats();
  ASSERT_TRUE(stats.ended()) << "the fight ended the level";
  EXPECT_FALSE(stats.won);
  EXPECT_EQ(stats.fightsLost, 1);
  ASSERT_TRUE(e2e::WaitForWindow(game, "LoseScreen"));
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"state: in-game", "state: lose", "window: LoseScreen"}));
  EXPECT_EQ(flow.money.value(), money);
  // Winning level 6 moved the save to 7, and the loss leaves it there.
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 7);

  // Retry: the same level, fresh, with nothing credited or advanced.
  const engine::Ref<Tarnkit::LevelManager> lost(Tarnkit::LevelManager::Instance);
  ASSERT_TRUE(e2e::TapEndGameButton(game));
  ASSERT_TRUE(e2e::WaitForMenu(game));
  EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"state: idle", "state: menu"}));
  // The Ref reads false once its object is destroyed. Comparing raw pointers could mislead, as a
  // new manager may get the old one's address.
  EXPECT_FALSE(lost) << "a fresh scene";
  EXPECT_EQ(Current(), flow.levels.At(6));
  EXPECT_EQ(flow.levelNumber.value(), 7);
  ASSERT_NE(Tarnkit::LevelManager::Instance, nullptr);
  // The flag is static and outlives the scene, so it has to be right again for the retry.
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
  // One second beyond the delay, in frames: a delay of 30 would give 31 * 60 = 1860.
  const int wait = static_cast<int>((ads->interstitialAdsDelayFromAwake + 1.0f) * 60.0f);
  Frames(game, wait);

  ASSERT_TRUE(e2e::TapEndGameButton(game));
  EXPECT_TRUE(AdsSaid("ads: interstitial requested at LevelChange"));
  Frames(game, 2);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "paused under the advert";
  // The pointer is used again after the level change, so the advert's object must outlive the
  // scene that is replaced beneath it.
  engine::GameObject* advert = game.scene().Find("Advert");
  ASSERT_NE(advert, nullptr);
  EXPECT_TRUE(advert->activeInHierarchy());
  ASSERT_TRUE(e2e::WaitForMenu(game)) << "the next level loads under the advert";
  // TapMenu reports whether play started, so false here means the press never reached the menu.
  // The same tap succeeds at the end of the test.
  EXPECT_FALSE(e2e::TapMenu(game)) << "the advert takes the presses";
  // Nothing taps the advert away; it has up to 600 frames to end by itself.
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
  // Taken before the tap, so that the button's hidden state can be read afterwards.
  engine::GameObject* button = offer->offer.get();
  ASSERT_TRUE(e2e::TapObject(game, "DoubleRewardButton"));
  EXPECT_TRUE(AdsSaid("ads: rewarded video requested at DoubleReward"));
  EXPECT_FALSE(button->activeInHierarchy()) << "one offer, one video";
  Frames(game, 2);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(flow.money.value(), reward) << "nothing before the video has played";
  for (int i = 0; i < 600 && sdk::AdsSdk::ShowingKind() != sdk::AdKind::None; ++i) Frames(game, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The win credited the reward once and the video adds it again: 50 would become 100, and the
  // label "+100".
  EXPECT_EQ(flow.money.value(), 2 * reward);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 2 * reward) << "saved";
  EXPECT_EQ(offer->rewardLabel->text(), "+" + std::to_string(2 * reward));
  CurrencyHUD* counter = CurrencyHUD::Instance();
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(counter->bursting()) << "the extra coins fly into the counter";
  // Two seconds for the coins to land. The burst is display only, so the total is checked again
  // after it for a second credit.
  Frames(game, 120);
  EXPECT_FALSE(counter->bursting());
  EXPECT_EQ(flow.money.value(), 2 * reward) << "credited once";
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 2 * reward);
  EXPECT_EQ(counter->totalCoinsText.get()->text(), std::to_string(2 * reward)) << "the counter shows the save";
}

}  // namespace
