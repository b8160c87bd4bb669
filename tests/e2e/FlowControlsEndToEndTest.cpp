// The flow's controls as a player uses them: the restart, pause and window buttons, taps and
// quick clicks, swipes made while paused, and the options' switches across a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/time/Time.h"
#include "game/flow/GameLevelInfo.h"
#include "game/flow/OptionsWindow.h"
#include "game/flow/PauseGameHelper.h"
#include "game/levels/LevelManager.h"
#include "tests/e2e/FlowGame.h"

namespace {

using e2e::FlowEndToEnd;

class FlowControls : public FlowEndToEnd {
 protected:
  /// As a new install: no save, no preferences, nothing held over from the last game.
  void ForgetEverything() {
    std::filesystem::remove_all(dataDir);
    Tarnkit::SaveManager::ResetStatics();
    engine::PlayerPrefs::Reload();
    PlayerTileGroup::_canMove = false;
    PlayerTileGroup::_moving = false;
    engine::Input::Reset();
  }
  static Framework::State* State() { return content::Flow().stateMachine.currentState(); }
  static const Tarnkit::LevelManager::LevelStats& Stats() { return Tarnkit::LevelManager::Instance->stats(); }
  // Level 1 has two tiles in a row above the group: two throws up take both, and the last
  // capture wins. Returns with the win decided and its window still a second away.
  static void PlayLevelOneToItsLastCapture(engine::Engine& game) {
    TakeLevelOnesFirstTile(game);
    if (::testing::Test::HasFatalFailure()) return;
    e2e::SwipeUp(game);
    for (int i = 0; i < 300 && !Stats().ended(); ++i) Frames(game, 1);
    ASSERT_TRUE(Stats().won);
    ASSERT_EQ(e2e::OpenWindow("WinScreen"), nullptr) << "the window comes a second after the capture";
  }
  static void PressBack(engine::Engine& game) {
    engine::Input::QueueKeyDown(engine::Key::Escape);
    e2e::Frame(game);
    engine::Input::QueueKeyUp(engine::Key::Escape);
    e2e::Frame(game);
  }
};

TEST_F(FlowControls, WhateverIsPressedAfterTheLastCaptureTheWinWindowComesAndItsRewardIsCreditedOnce) {
  struct Case {
    const char* what;
    std::function<void(engine::Engine&)> press;
  };
  const Case cases[] = {
      {"restart tapped", [](engine::Engine& g) { EXPECT_TRUE(e2e::TapObject(g, "RestartButton")); }},
      {"restart clicked twice",
       [](engine::Engine& g) {
         EXPECT_TRUE(e2e::ClickObject(g, "RestartButton"));
         EXPECT_TRUE(e2e::ClickObject(g, "RestartButton"));
       }},
      {"paused, then closed",
       [](engine::Engine& g) {
         EXPECT_TRUE(e2e::TapObject(g, "PauseButton"));
         ASSERT_TRUE(e2e::WaitForWindow(g, "OptionsWindow"));
         Frames(g, 90);  // longer than the second: the pause holds the result back
         EXPECT_EQ(e2e::OpenWindow("WinScreen"), nullptr);
         EXPECT_TRUE(e2e::TapObject(g, "CloseButton"));
       }},
      {"back button, twice", [](engine::Engine& g) {
         PressBack(g);
         EXPECT_NE(e2e::OpenWindow("OptionsWindow"), nullptr);
         PressBack(g);
         EXPECT_EQ(e2e::OpenWindow("OptionsWindow"), nullptr);
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetEverything();
    engine::Engine game;
    StartGame(game);
    content::FlowData& flow = content::Flow();
    const int reward = std::dynamic_pointer_cast<GameLevelInfo>(flow.levels.At(0))->CoinsReward();
    PlayLevelOneToItsLastCapture(game);
    if (HasFatalFailure()) return;
    c.press(game);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(e2e::WaitForWindow(game, "WinScreen")) << "the press skipped the win";
    EXPECT_EQ(Current(), flow.levels.At(0));
    EXPECT_EQ(flow.money.value(), reward);
    EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, reward);
    EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 2);
    ASSERT_TRUE(e2e::TapEndGameButton(game));
    ASSERT_TRUE(e2e::WaitForMenu(game));
    EXPECT_EQ(Current(), flow.levels.At(1));
    EXPECT_EQ(flow.money.value(), reward) << "credited once";
    EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, reward);
  }
}

// The restart is pressed while the group glides into the last tile: the level is left, so
// that capture must not win it during the loading (and advance the saved level unpaid).
TEST_F(FlowControls, ARestartPressedBeforeTheLastCaptureLeavesTheLevelUnwon) {
  engine::Engine game;
  StartGame(game);
  content::FlowData& flow = content::Flow();
  TakeLevelOnesFirstTile(game);
  if (HasFatalFailure()) return;
  e2e::SwipeUp(game);
  ASSERT_TRUE(PlayerTileGroup::_moving);
  ASSERT_FALSE(Stats().ended());
  ASSERT_TRUE(e2e::TapObject(game, "RestartButton"));
  for (int i = 0; i < 600 && e2e::Loading(); ++i) Frames(game, 1);
  ASSERT_FALSE(e2e::Loading());
  EXPECT_EQ(State(), &flow.inGame);
  EXPECT_EQ(Current(), flow.levels.At(0));
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.level, 1) << "the left level was not won";
  EXPECT_EQ(Tarnkit::LevelManager::Instance->registeredTileCount(), 2) << "level 1 again, from its start";
  EXPECT_EQ(flow.money.value(), 0);
}

TEST_F(FlowControls, ClosingAWindowGoesBackToWhereItWasOpenedFrom) {
  engine::Engine game;
  StartGame(game);
  content::FlowData& flow = content::Flow();
  ASSERT_TRUE(e2e::WaitForMenu(game));
  struct Case {
    const char* opener;
    const char* window;
  };
  // Taps press and release in two frames; a quick mouse click does both in one.
  const auto press = [&game](const char* name, bool click) {
    return click ? e2e::ClickObject(game, name) : e2e::TapObject(game, name);
  };
  const auto openAndClose = [&](const Case& c, Framework::State* from) {
    for (const bool click : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.opener << (click ? " clicked" : " tapped"));
      ASSERT_TRUE(press(c.opener, click));
      ASSERT_TRUE(e2e::WaitForWindow(game, c.window));
      ASSERT_TRUE(press("CloseButton", click));
      Frames(game, 10);
      EXPECT_EQ(e2e::OpenWindow(c.window), nullptr);
      EXPECT_EQ(State(), from) << State()->name;
      EXPECT_FALSE(PauseGameHelper::IsPaused());
      EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
  };
  for (const Case& c : {Case{"OptionsButton", "OptionsWindow"}, Case{"ShopButton", "ShopWindow"}}) {
    openAndClose(c, &flow.menu);
  }
  ASSERT_TRUE(e2e::TapMenu(game));
  openAndClose({"PauseButton", "OptionsWindow"}, &flow.inGame);
  EXPECT_EQ(Stats().tilesCaptured, 0) << "no press on a window reached the group";
}

TEST_F(FlowControls, ASwipeWhilePausedIsDroppedAndTheNextOneAfterThePausePlays) {
  engine::Engine game;
  StartGame(game);
  ASSERT_TRUE(e2e::WaitForMenu(game));
  ASSERT_TRUE(e2e::TapMenu(game));
  const auto* group = game.scene().FindObjectOfType<PlayerTileGroup>();
  ASSERT_NE(group, nullptr);
  const glm::vec3 start = group->transform()->position();

  ASSERT_TRUE(e2e::TapObject(game, "PauseButton"));
  ASSERT_TRUE(e2e::WaitForWindow(game, "OptionsWindow"));
  ASSERT_TRUE(PauseGameHelper::IsPaused());
  // Up the screen below the window's panel, on its dimmer: a throw up, were it played.
  const glm::vec2 low(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.08f);
  e2e::Swipe(game, low, low + glm::vec2(0.0f, 200.0f));
  Frames(game, 10);
  ASSERT_TRUE(e2e::TapObject(game, "CloseButton"));
  ASSERT_FALSE(PauseGameHelper::IsPaused());
  Frames(game, 120);
  EXPECT_EQ(Stats().tilesCaptured, 0);
  EXPECT_FALSE(PlayerTileGroup::_moving);
  EXPECT_LT(glm::distance(group->transform()->position(), start), 0.01f) << "the group stayed where it was";

  SwipeUp(game);
  for (int i = 0; i < 300 && Stats().tilesCaptured == 0; ++i) Frames(game, 1);
  EXPECT_EQ(Stats().tilesCaptured, 1) << "steering works again after the pause";
}

TEST_F(FlowControls, TheOptionsSwitchesTakeEffectAtOnceAndSurviveARestart) {
  engine::NullAudioBackend* heard = engine::Audio::recorder();
  ASSERT_NE(heard, nullptr);
  {
    engine::Engine game;
    StartGame(game);
    ASSERT_TRUE(e2e::WaitForMenu(game));
    ASSERT_TRUE(e2e::TapObject(game, "OptionsButton"));
    ASSERT_TRUE(e2e::WaitForWindow(game, "OptionsWindow"));
    ASSERT_TRUE(e2e::TapObject(game, "SoundToggle"));
    ASSERT_TRUE(e2e::TapObject(game, "MusicToggle"));
    EXPECT_FALSE(Tarnkit::SaveManager::saveContainer.settings.isSoundsOn);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MusicOn", 1), 0);

    // Sound off: buttons and windows are silent from now on.
    heard->Clear();
    ASSERT_TRUE(e2e::TapObject(game, "CloseButton"));
    ASSERT_TRUE(e2e::TapObject(game, "ShopButton"));
    ASSERT_TRUE(e2e::WaitForWindow(game, "ShopWindow"));
    EXPECT_EQ(heard->playCount(), 0);
  }
  // The app again, as after a restart: only the files are left.
  Tarnkit::SaveManager::ResetStatics();
  engine::PlayerPrefs::Reload();
  engine::Input::Reset();
  engine::Engine game;
  StartGame(game);
  ASSERT_TRUE(e2e::WaitForMenu(game));
  EXPECT_FALSE(Tarnkit::SaveManager::saveContainer.settings.isSoundsOn) << "the sound switch was saved";
  ASSERT_TRUE(e2e::TapObject(game, "OptionsButton"));
  ASSERT_TRUE(e2e::WaitForWindow(game, "OptionsWindow"));
  auto* options = dynamic_cast<OptionsWindow*>(e2e::OpenWindow("OptionsWindow"));
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(options->m_soundToggle->isOn());
  EXPECT_FALSE(options->m_musicToggle->isOn());
  EXPECT_TRUE(options->m_soundOffImage->activeSelf());
  EXPECT_TRUE(options->m_musicOffImage->activeSelf());

  heard->Clear();
  ASSERT_TRUE(e2e::TapObject(game, "SoundToggle"));
  EXPECT_TRUE(Tarnkit::SaveManager::saveContainer.settings.isSoundsOn);
  EXPECT_GT(heard->playCount(), 0) << "sound back on: the toggle's own click is heard";
}

}  // namespace
