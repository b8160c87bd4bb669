// Real levels played headless, from a fresh data directory, as a player (or the bot) would.
#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AutoplayBot.h"
#include "app/LevelReporter.h"
#include "content/FlowData.h"
#include "engine/audio/Audio.h"
#include "framework/analytics/AnalyticsLog.h"
#include "content/GameplayScene.h"
#include "content/SplashScene.h"
#include "tests/e2e/FlowDriver.h"
#include "tests/e2e/TestLevels.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "tests/support/TempPath.h"

namespace {

class ArenaEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = test_support::UniqueTempPath("tl_e2e");
    std::filesystem::remove_all(dataDir);
    engine::Application::SetDataDirectory(dataDir.string());
    ResetProcess();
    content::ConfigureGame(content::GameConfig{});
  }
  void TearDown() override {
    engine::Application::SetDataDirectory("");
    std::filesystem::remove_all(dataDir);
  }
  // What a fresh process starts with.
  static void ResetProcess() {
    Tarnkit::SaveManager::ResetStatics();
    PlayerTileGroup::_canMove = false;
    PlayerTileGroup::_moving = false;
    engine::Input::Reset();
  }
  // The game as the app starts it: the splash, which loads the saved level.
  static std::unique_ptr<engine::Engine> StartGame() {
    auto e = std::make_unique<engine::Engine>();
    e->GetSubsystem<engine::InputSystem>();
    content::RegisterScenes(*e);
    content::Boot(*e);
    return e;
  }
  static void Frames(engine::Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  static void Swipe(engine::Engine& e, glm::vec2 delta) {
    const glm::vec2 c(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    engine::Input::QueuePointerDown(c);
    Frames(e, 1);
    engine::Input::QueuePointerMove(c + delta);
    Frames(e, 1);
    engine::Input::QueuePointerUp(c + delta);
    Frames(e, 1);
  }
  std::string SaveText() const {
    Tarnkit::SaveManager::FinishWrites();  // the game saves in the background
    std::ifstream in(dataDir / "Save.s");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dataDir;
};

// On the test levels: the first has two tiles straight above the group, the second three.
TEST_F(ArenaEndToEnd, LevelOneIsWonWithOneSwipeAndLevelTwoIsSaved) {
  const e2e::TestLevels testLevels(test_support::UniqueTempPath("tl_e2e_levels"));
  content::ConfigureGame(content::GameConfig{});
  auto game = StartGame();
  ASSERT_TRUE(e2e::WaitForMenu(*game));
  ASSERT_NE(Tarnkit::LevelManager::Instance, nullptr);
  EXPECT_TRUE(PlayerTileGroup::_canMove);
  EXPECT_EQ(Tarnkit::LevelManager::Instance->registeredTileCount(), 2);
  EXPECT_FALSE(std::filesystem::exists(dataDir / "Save.s")) << "a new record is written at the first save";
  ASSERT_TRUE(e2e::TapMenu(*game)) << "a tap on the menu starts play";

  // Screen up throws the group forward: the first throw ends against the nearer tile, which
  // joins the group; the second reaches the other one.
  for (int swipe = 0; swipe < 2; ++swipe) {
    Swipe(*game, {0.0f, 200.0f});
    EXPECT_TRUE(PlayerTileGroup::_moving);
    for (int i = 0; i < 600 && PlayerTileGroup::_moving; ++i) Frames(*game, 1);
    EXPECT_EQ(Tarnkit::LevelManager::Instance->stats().tilesCaptured, swipe + 1);
  }
  const auto stats = Tarnkit::LevelManager::Instance->stats();
  ASSERT_TRUE(stats.ended());
  EXPECT_TRUE(stats.won);
  EXPECT_EQ(stats.tilesCaptured, 2);
  EXPECT_FALSE(PlayerTileGroup::_canMove) << "movement stops at the win";
  EXPECT_NE(SaveText().find("<level>2</level>"), std::string::npos) << SaveText();

  // A second later the win window shows; its button loads the saved level.
  const engine::Ref<Tarnkit::LevelManager> first(Tarnkit::LevelManager::Instance);
  ASSERT_TRUE(e2e::WaitForWindow(*game, "WinScreen"));
  ASSERT_TRUE(e2e::TapEndGameButton(*game));
  ASSERT_TRUE(e2e::WaitForMenu(*game));
  ASSERT_NE(Tarnkit::LevelManager::Instance, nullptr);
  EXPECT_FALSE(first) << "the scene was reloaded";
  EXPECT_EQ(Tarnkit::LevelManager::Instance->registeredTileCount(), 3) << "level 2 has three tiles to capture";
  game.reset();

  // A restart resumes at the saved level.
  ResetProcess();
  game = StartGame();
  ASSERT_TRUE(e2e::WaitForMenu(*game));
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 2);
  EXPECT_FALSE(Tarnkit::SaveManager::saveContainer.isFirstLaunch);
  EXPECT_EQ(content::Flow().money.value(), 10) << "the wallet shows the coins saved by the first run";
  EXPECT_EQ(Tarnkit::LevelManager::Instance->registeredTileCount(), 3);
}

TEST_F(ArenaEndToEnd, TheBotWinsTheFirstThreeLevels) {
  auto game = StartGame();
  engine::GameObject* runner = engine::GameObject::Create("AppRunner");
  game->DontDestroyOnLoad(runner);
  auto* reporter = runner->AddComponent<app::LevelReporter>();
  reporter->levelsToPlay = 3;
  runner->AddComponent<app::AutoplayBot>();
  for (int i = 0; i < 60 * 60 * 5 && !reporter->done(); ++i) Frames(*game, 1);
  EXPECT_EQ(reporter->levelsFinished, 3);
  EXPECT_EQ(reporter->levelsWon, 3);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 4);
}


// The catalogue's levels come round again after its last: a level played once more must
// leave the heap as it did in the round before, or a long headless session grows without
// end. The heap in use is read as each level becomes playable, once the previous
// level is gone. The in-memory records of sounds and analytics events are emptied there:
// they hold a bounded number of entries (their own tests say so), and filling them up would
// read as growth here.
TEST_F(ArenaEndToEnd, ALevelPlayedAgainHoldsNoMoreHeapThanInTheRoundBefore) {
  auto game = StartGame();
  engine::GameObject* runner = engine::GameObject::Create("AppRunner");
  game->DontDestroyOnLoad(runner);
  auto* reporter = runner->AddComponent<app::LevelReporter>();
  // Rounds of the whole catalogue, so that the same level is compared with itself.
  const int catalogue = static_cast<int>(content::GameLevelSettings()->simpleLevels.size());
  constexpr int kRounds = 4;
  ASSERT_GT(catalogue, 0);
  reporter->levelsToPlay = kRounds * catalogue;
  runner->AddComponent<app::AutoplayBot>();
  std::vector<long long> heapAtLevel;  // by the number of levels finished before it
  for (int i = 0; i < 60 * 60 * 60 && !reporter->done(); ++i) {
    Frames(*game, 1);
    if (static_cast<int>(heapAtLevel.size()) == reporter->levelsFinished && Tarnkit::LevelManager::Instance &&
        PlayerTileGroup::_canMove) {
      Framework::AnalyticsLog::Clear();
      if (engine::NullAudioBackend* sounds = engine::Audio::recorder()) sounds->Clear();
      heapAtLevel.push_back(static_cast<long long>(mallinfo2().uordblks));
    }
  }
  ASSERT_EQ(reporter->levelsWon, kRounds * catalogue);
  ASSERT_GE(heapAtLevel.size(), static_cast<size_t>(kRounds * catalogue));
  auto at = [&](int round, int level) { return heapAtLevel[static_cast<size_t>(round * catalogue + level)]; };
  // The first round fills the caches and pools. From then on a level's heap wobbles by a
  // few blocks from round to round, while a few hundred bytes kept per level add up.
  long long growth = 0;
  for (int level = 0; level < catalogue; ++level) growth += at(kRounds - 1, level) - at(1, level);
  const long long levelsBetween = static_cast<long long>(kRounds - 2) * catalogue;
  EXPECT_LT(growth / catalogue / levelsBetween, 256) << "bytes kept per level played";
}

}  // namespace
