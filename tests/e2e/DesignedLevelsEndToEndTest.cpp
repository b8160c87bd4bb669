// The designed levels played headless as a player would, watching what the player sees:
// tiles stay inside the arena's walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "content/GameplayScene.h"
#include "content/LevelBounds.h"
#include "content/SplashScene.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "tests/e2e/FlowDriver.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;

class DesignedLevels : public ::testing::Test {
 protected:
  void TearDown() override {
    game.reset();
    engine::Application::SetDataDirectory("");
    fs::remove_all(dataDir);
    content::ConfigureGame(content::GameConfig{});
  }
  // A fresh process whose save file says `level` is next, on the menu of that level.
  ::testing::AssertionResult StartAtLevel(int level, bool joystick = false) {
    dataDir = test_support::UniqueTempPath("tl_e2e_levels");
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    engine::Application::SetDataDirectory(dataDir.string());
    Tarnkit::SaveManager::ResetStatics();
    PlayerTileGroup::_canMove = false;
    PlayerTileGroup::_moving = false;
    engine::Input::Reset();
    Tarnkit::SaveContainer record;
    record.isFirstLaunch = false;
    record.progression.level = level;
    if (!record.Save(Tarnkit::SaveManager::SavePath())) return ::testing::AssertionFailure() << "no save written";
    content::GameConfig config;
    config.joystick = joystick;
    content::ConfigureGame(config);
    game = std::make_unique<engine::Engine>();
    game->GetSubsystem<engine::InputSystem>();
    content::RegisterScenes(*game);
    content::Boot(*game);
    if (!e2e::WaitForMenu(*game)) return ::testing::AssertionFailure() << "no menu";
    return ::testing::AssertionSuccess();
  }
  static PlayerTileGroup* Group() { return engine::Engine::Current()->scene().FindObjectOfType<PlayerTileGroup>(); }
  static glm::vec2 HalfExtent() {
    return engine::Engine::Current()->scene().FindObjectOfType<content::LevelBounds>()->halfExtent;
  }

  fs::path dataDir;
  std::unique_ptr<engine::Engine> game;
};

// How far the furthest edge of a group tile is past the arena's inner wall faces (0 or
// below: inside).
float WorstOverhang(const PlayerTileGroup& group, glm::vec2 half) {
  float worst = -1e9f;
  for (Tile* t : group.tiles()) {
    const glm::vec3 p = t->transform()->position();
    const float edge = 1.2f;  // half a tile
    worst = std::max({worst, std::abs(p.x) + edge - half.x, std::abs(p.z) + edge - half.y});
  }
  return worst;
}

TEST_F(DesignedLevels, LevelOnesTopWallHoldsTheGroupAfterTwoSwipesUp) {
  ASSERT_TRUE(StartAtLevel(1));
  ASSERT_TRUE(e2e::TapMenu(*game));
  const glm::vec2 half = HalfExtent();
  float worst = -1e9f;
  for (int swipe = 0; swipe < 2; ++swipe) {
    e2e::SwipeUp(*game);
    for (int i = 0; i < 150; ++i) {
      e2e::Frame(*game);
      worst = std::max(worst, WorstOverhang(*Group(), half));
    }
  }
  EXPECT_EQ(Group()->tiles().size(), 3u) << "both tiles caught";
  EXPECT_LE(worst, 0.05f) << "a tile stood past the wall";
}

TEST_F(DesignedLevels, LevelOnesTopWallHoldsTheGroupDrivenUpWithTheStick) {
  ASSERT_TRUE(StartAtLevel(1, true));
  ASSERT_TRUE(e2e::TapMenu(*game));
  const glm::vec2 half = HalfExtent();
  // The stick floats: pressed low on the screen and held pushed up for four seconds.
  const glm::vec2 at(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.2f);
  engine::Input::QueuePointerDown(at);
  e2e::Frame(*game);
  engine::Input::QueuePointerMove(at + glm::vec2(0.0f, 150.0f));
  float worst = -1e9f;
  for (int i = 0; i < 240; ++i) {
    e2e::Frame(*game);
    worst = std::max(worst, WorstOverhang(*Group(), half));
  }
  engine::Input::QueuePointerUp(at + glm::vec2(0.0f, 150.0f));
  e2e::Frame(*game);
  EXPECT_EQ(Group()->tiles().size(), 3u) << "both tiles caught";
  EXPECT_LE(worst, 0.05f) << "a tile stood past the wall";
}

}  // namespace
