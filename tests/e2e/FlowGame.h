// The fixture of the flow's end-to-end tests: a fresh data directory per test, the game
// started as the app starts it on the test levels (tests/e2e/TestLevels.h), and the flow's
// trace lines (states and windows) collected.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/FlowData.h"
#include "content/GameplayScene.h"
#include "content/SplashScene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "framework/Verbose.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "tests/e2e/FlowDriver.h"
#include "tests/e2e/TestLevels.h"
#include "tests/support/TempPath.h"

namespace e2e {

class FlowEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = test_support::UniqueTempPath("tl_e2e_flow");
    std::filesystem::remove_all(dataDir);
    testLevels = std::make_unique<e2e::TestLevels>(test_support::UniqueTempPath("tl_e2e_flow_assets"));
    engine::Application::SetDataDirectory(dataDir.string());
    Tarnkit::SaveManager::ResetStatics();
    engine::PlayerPrefs::Reload();  // nothing of an earlier test's preferences
    PlayerTileGroup::_canMove = false;
    PlayerTileGroup::_moving = false;
    engine::Input::Reset();
    content::ConfigureGame(content::GameConfig{});
    Framework::Verbose::SetEnabled(true);
    Framework::Verbose::SetSink([this](const std::string& line) {
      if (line.rfind("ads:", 0) == 0) {
        adsTrace.push_back(line);
      } else if (line.rfind("sound:", 0) == 0 || line.rfind("haptic:", 0) == 0) {
        feltTrace.push_back(line);
      } else if (line.rfind("analytics:", 0) != 0) {
        trace.push_back(line);
      }
    });
  }
  void TearDown() override {
    Framework::Verbose::SetEnabled(false);
    Framework::Verbose::SetSink(nullptr);
    engine::Application::SetDataDirectory("");
    engine::PlayerPrefs::Reload();
    std::filesystem::remove_all(dataDir);
    testLevels.reset();
    content::ConfigureGame(content::GameConfig{});  // the shipped levels again for later tests
  }
  static void StartGame(engine::Engine& e) { e2e::StartGame(e); }
  static void Frames(engine::Engine& e, int n) { e2e::Frames(e, n); }
  // A throw up, then frames until the glide is over.
  static void SwipeUp(engine::Engine& e) {
    e2e::SwipeUp(e);
    for (int i = 0; i < 600 && PlayerTileGroup::_moving; ++i) Frames(e, 1);
  }
  // Level 1 from the menu: a tap plays, and a throw up takes the first of its two tiles.
  static void TakeLevelOnesFirstTile(engine::Engine& e) {
    ASSERT_TRUE(e2e::WaitForMenu(e));
    ASSERT_TRUE(e2e::TapMenu(e));
    SwipeUp(e);
    for (int i = 0; i < 300 && Tarnkit::LevelManager::Instance->registeredTileCount() > 1; ++i) Frames(e, 1);
    ASSERT_EQ(Tarnkit::LevelManager::Instance->registeredTileCount(), 1) << "one of the two tiles taken";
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

  std::unique_ptr<e2e::TestLevels> testLevels;
  std::filesystem::path dataDir;
  std::vector<std::string> trace;
  std::vector<std::string> adsTrace;  // "ads: …" lines
  std::vector<std::string> feltTrace;  // "sound: …" and "haptic: …" lines
};

}  // namespace e2e
