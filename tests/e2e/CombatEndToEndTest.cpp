// Fights played headless through the real game: a small arena made for the test, one fight
// won and one lost by the group's level, and the bot through the twelve designed levels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "app/LevelReporter.h"
#include "content/Assets.h"
#include "content/GameplayScene.h"
#include "content/SplashScene.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/Unit.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "game/shared/Team.h"
#include "tests/e2e/FlowDriver.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;

// The player's one tile (level 2, with its soldier) below an enemy soldier's tile of
// `enemyLevel`, straight up; a neutral tile in a corner keeps a won level going.
std::string FightLevel(int enemyLevel) {
  return R"({"name": "Duel", "size": [5, 9],
    "groups": [{"team": "ally", "tiles": [{"at": [2, 1], "level": 2}]}],
    "tiles": [{"at": [2, 5], "team": "enemy", "level": )" +
         std::to_string(enemyLevel) + R"(, "unit": "soldier"},
              {"at": [0, 8], "team": "neutral", "level": 1}]})";
}

class CombatEndToEnd : public ::testing::Test {
 protected:
  void TearDown() override {
    game.reset();
    unsetenv("TL_ASSETS");
    engine::Application::SetDataDirectory("");
    fs::remove_all(root);
    content::ConfigureGame(content::GameConfig{});  // the real assets again for later tests
  }
  static std::string TestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  void FreshProcess() {
    root = test_support::UniqueTempPath("tl_e2e_combat");
    fs::remove_all(root);
    engine::Application::SetDataDirectory((root / "data").string());
    Tarnkit::SaveManager::ResetStatics();
    PlayerTileGroup::_canMove = false;
    PlayerTileGroup::_moving = false;
    engine::Input::Reset();
  }
  // An assets folder holding only the teams and this one level.
  void UseOnlyLevel(const std::string& levelJson) {
    const fs::path assets = root / "assets";
    fs::create_directories(assets / "levels");
    fs::copy_file(fs::path(TL_SOURCE_DIR) / "assets" / "teams.json", assets / "teams.json");
    std::ofstream(assets / "levels" / "duel.json") << levelJson;
    std::ofstream(assets / "catalogue.json") << R"({"levelProgressionTypeOnStartScreen": "Bar",
      "levelProgressionTypeOnGameplay": "Bar", "simpleLevels": [{"level": "duel.json", "type": "Normal", "coinsReward": 10}]})";
    setenv("TL_ASSETS", assets.c_str(), 1);
    content::ConfigureGame(content::GameConfig{});
  }
  static void StartGame(engine::Engine& e) { e2e::StartGame(e); }
  static void Frames(engine::Engine& e, int n) { e2e::Frames(e, n); }
  // A fresh game on the duel level with an enemy of `enemyLevel`: starts play and throws
  // the group up into the enemy tile; returns once the fight is over.
  ::testing::AssertionResult FightTheDuel(int enemyLevel) {
    FreshProcess();
    UseOnlyLevel(FightLevel(enemyLevel));
    game = std::make_unique<engine::Engine>();
    StartGame(*game);
    if (!e2e::WaitForMenu(*game)) return ::testing::AssertionFailure() << "no menu";
    if (!e2e::TapMenu(*game)) return ::testing::AssertionFailure() << "play did not start";
    e2e::SwipeUp(*game);
    int frames = 0;
    for (; frames < 120 && PlayerTileGroup::_canMove; ++frames) Frames(*game, 1);
    if (PlayerTileGroup::_canMove) return ::testing::AssertionFailure() << "no fight began";
    const auto& stats = Tarnkit::LevelManager::Instance->stats();
    const int began = frames;
    for (; frames < 60 * 30 && stats.fightsWon + stats.fightsLost == 0; ++frames) Frames(*game, 1);
    if (stats.fightsWon + stats.fightsLost == 0) return ::testing::AssertionFailure() << "the fight never ended";
    // Six hits fell one of the two soldiers: the shooting takes a couple of seconds.
    if (frames - began < 90) return ::testing::AssertionFailure() << "over in " << frames - began << " frames";
    return ::testing::AssertionSuccess();
  }
  static PlayerTileGroup* Group() { return engine::Engine::Current()->scene().FindObjectOfType<PlayerTileGroup>(); }

  fs::path root;
  std::unique_ptr<engine::Engine> game;
};

TEST_F(CombatEndToEnd, AGroupOfEnoughLevelWinsTheFightAndItsUnitsStandUpAgain) {
  ASSERT_TRUE(FightTheDuel(2));
  const auto& stats = Tarnkit::LevelManager::Instance->stats();
  EXPECT_EQ(stats.fightsWon, 1);
  EXPECT_EQ(stats.fightsLost, 0);
  EXPECT_EQ(stats.tilesCaptured, 1);
  EXPECT_FALSE(stats.ended()) << "the corner tile is still to take";
  Frames(*game, 30);
  PlayerTileGroup* group = Group();
  ASSERT_EQ(group->tiles().size(), 2u) << "the enemy tile joined";
  EXPECT_EQ(group->Level, 4);
  for (Tile* t : group->tiles()) {
    EXPECT_EQ(t->Team()->name, "ally");
    Unit* u = t->AssignedUnit();
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->Alive()) << "revived";
    EXPECT_FALSE(u->fighting);
    EXPECT_EQ(u->healthSystem()->gameObject()->layer(), content::Teams::Ally().healthLayer) << "on the ally side";
  }
  EXPECT_TRUE(PlayerTileGroup::_canMove) << "steering resumes";
}

TEST_F(CombatEndToEnd, AGroupOfTooLowALevelLosesTheLevelAndKeepsTheSavedOne) {
  ASSERT_TRUE(FightTheDuel(3));
  const auto& stats = Tarnkit::LevelManager::Instance->stats();
  EXPECT_EQ(stats.fightsLost, 1);
  EXPECT_TRUE(stats.ended());
  EXPECT_FALSE(stats.won);
  for (Tile* t : Group()->tiles()) EXPECT_EQ(t->Team()->name, "enemy") << "taken over";
  ASSERT_TRUE(e2e::WaitForWindow(*game, "LoseScreen"));
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 1) << "not advanced";
  // On disk too, when the loss was written at all (a first run may not have saved yet).
  Tarnkit::SaveManager::FinishWrites();  // the game saves in the background
  if (fs::exists(root / "data" / "Save.s")) {
    std::ifstream saved(root / "data" / "Save.s");
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<level>1</level>"), std::string::npos) << text;
  }
}

TEST_F(CombatEndToEnd, TheBotWinsTheTwelveLevelsFromAFreshStart) {
  FreshProcess();
  content::ConfigureGame(content::GameConfig{});
  game = std::make_unique<engine::Engine>();
  StartGame(*game);
  engine::GameObject* runner = engine::GameObject::Create("AppRunner");
  game->DontDestroyOnLoad(runner);
  auto* reporter = runner->AddComponent<app::LevelReporter>();
  reporter->levelsToPlay = 12;
  runner->AddComponent<app::AutoplayBot>();
  for (int i = 0; i < 60 * 60 * 20 && !reporter->done(); ++i) Frames(*game, 1);
  EXPECT_EQ(reporter->levelsFinished, 12);
  EXPECT_EQ(reporter->levelsWon, 12) << "no level lost on the way";
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 13);
}

}  // namespace
