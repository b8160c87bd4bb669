// The gameplay HUD in the real game: closed in the menu, open with the level bar once play
// starts, the stick's hand tutorial until the player's first press when the settings ask
// for it, and the confetti over the win window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "content/FlowData.h"
#include "engine/animation/Animator.h"
#include "content/GameplayScene.h"
#include "content/SplashScene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/hud/HUD.h"
#include "game/levels/LevelManager.h"
#include "game/ui/EndGameParticles.h"
#include "tests/e2e/FlowDriver.h"
#include "tests/support/TempPath.h"

namespace {

// Each test boots a whole game in an engine of its own through Start, taps the menu away, runs
// some frames and reads the HUD through HUD::Instance. The game configuration, the data directory
// and the screen size live outside the engine and outlast it, so they are set before the game
// boots and put back afterwards; otherwise one test's settings would reach the next.
class HudEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = test_support::UniqueTempPath("tl_e2e_hud");
    e2e::StartFresh(dataDir);
  }
  void TearDown() override {
    content::ConfigureGame(content::GameConfig{});  // the shipped settings for later tests
    engine::Application::SetDataDirectory("");
    std::filesystem::remove_all(dataDir);
  }
  // The configuration goes in before the scenes are registered and booted, so the game starts with
  // it. The function is void because a gtest ASSERT returns from the function it stands in; it
  // ends this helper, not the calling test.
  void Start(engine::Engine& e, const content::GameConfig& config) {
    content::ConfigureGame(config);
    e.GetSubsystem<engine::InputSystem>();
    content::RegisterScenes(e);
    content::Boot(e);
    ASSERT_TRUE(e2e::WaitForMenu(e));
  }
  static void Frames(engine::Engine& e, int n) {
    for (int i = 0; i < n; ++i) e2e::Frame(e);
  }
  // A null object counts as not shown, and so does an active object under an inactive parent.
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  // The screen rectangle (min, max) of a UI object.
  static std::pair<glm::vec2, glm::vec2> ScreenBox(const engine::GameObject* go) {
    // Corners 0 and 2 lie opposite each other, and taking the minimum and maximum per axis gives
    // the box whichever of them is the lower one.
    glm::vec2 c[4];
    EXPECT_TRUE(static_cast<const engine::RectTransform*>(go->transform())->GetScreenCorners(c)) << go->name();
    return {glm::min(c[0], c[2]), glm::max(c[0], c[2])};
  }

  std::filesystem::path dataDir;
};

TEST_F(HudEndToEnd, TheLevelBarOpensWithPlayAndTheConfettiPlaysOnTheWinWindow) {
  engine::Engine game;
  Start(game, content::GameConfig{});
  HUD* hud = HUD::Instance;
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(hud->canvas->enabled()) << "closed in the menu";
  ASSERT_TRUE(e2e::TapMenu(game));
  Frames(game, 30);
  EXPECT_TRUE(hud->canvas->enabled());
  EXPECT_FLOAT_EQ(hud->canvasGroup->alpha(), 1.0f);
  EXPECT_TRUE(Shown(hud->progressionBar.progressBar.get()));
  EXPECT_FALSE(Shown(hud->progressionSteps.progressStep.get()));
  EXPECT_EQ(hud->progressionBar.currentLevel->text(), "Level 1");
  EXPECT_FALSE(Shown(hud->virtualStick.virtualStick.get())) << "the shipped settings show no stick";
  // The match is case-sensitive and anchored at the start: rfind from position 0 returns 0 for
  // "LEVEL 1" but not for the bar's own "Level 1", which may stay.
  for (const engine::Text* t : game.scene().FindObjectsOfType<engine::Text>()) {
    EXPECT_NE(t->text().rfind("LEVEL ", 0), 0u) << "the old level box is gone: " << t->gameObject()->name();
  }

  auto* confetti = game.scene().FindObjectOfType<Tarnkit::Utils::EndGameParticles>();
  ASSERT_NE(confetti, nullptr);
  EXPECT_FALSE(confetti->particles->isPlaying());
  // The level is won by a direct call instead of by playing it. The confetti was checked to be
  // still just before, so what plays now was started by the win.
  Tarnkit::LevelManager::Instance->Win();
  ASSERT_TRUE(e2e::WaitForWindow(game, "WinScreen"));
  EXPECT_TRUE(confetti->particles->isPlaying());
  EXPECT_GT(confetti->particles->particleCount(), 20);
}

TEST_F(HudEndToEnd, TheHandTutorialShowsUntilTheFirstPressWhenTheSettingsAskForIt) {
  engine::Engine game;
  content::GameConfig config;
  config.gameSettings = "game_settings_stick.json";
  Start(game, config);
  ASSERT_TRUE(e2e::TapMenu(game));
  Frames(game, 30);
  HUD* hud = HUD::Instance;
  ASSERT_NE(hud, nullptr);
  HUD::VirtualStick& stick = hud->virtualStick;
  ASSERT_TRUE(Shown(stick.virtualStick.get()));
  EXPECT_TRUE(Shown(stick.handTuto.get())) << "the tap that started play does not end the tutorial";
  EXPECT_TRUE(stick.animator->enabled());
  EXPECT_FLOAT_EQ(stick.canvasGroup->alpha(), 1.0f);

  // The swipe is a full press and release, so one gesture shows both effects: the press ends the
  // tutorial, and the release drops the stick's alpha from 1 to 0.5 and centres it.
  e2e::SwipeUp(game);
  EXPECT_FALSE(Shown(stick.handTuto.get()));
  EXPECT_FALSE(stick.animator->enabled());
  EXPECT_FLOAT_EQ(stick.canvasGroup->alpha(), 0.5f) << "released: back at rest";
  EXPECT_EQ(stick.stickTransform->anchoredPosition(), glm::vec2(0.0f));
}

TEST_F(HudEndToEnd, TheBarAndTheTrackKeepClearOfTheCornerBoxesOnNarrowAndWidePhones) {
  // Two widths at one height, each with both catalogues: the plain one brings up the level bar,
  // the one with worlds the step track.
  const struct {
    int width, height;
    const char* catalogue;
  } cases[] = {{540, 960, "catalogue.json"},
               {444, 960, "catalogue.json"},
               {540, 960, "catalogue_worlds.json"},
               {444, 960, "catalogue_worlds.json"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.catalogue);
    // SetUp's fresh start serves one game, and this loop boots four, so each case clears what the
    // one before it left.
    e2e::StartFresh(dataDir);
    engine::Screen::SetSize(c.width, c.height);
    {
      // The inner block destroys this engine before the next case resets the data and resizes the
      // screen.
      engine::Engine game;
      content::GameConfig config;
      config.catalogue = c.catalogue;
      Start(game, config);
      ASSERT_TRUE(e2e::TapMenu(game));
      Frames(game, 30);
      HUD* hud = HUD::Instance;
      ASSERT_NE(hud, nullptr);
      // Whichever display the catalogue brought up is measured; if neither is shown, the assertion
      // below stops the test.
      const engine::GameObject* shown = Shown(hud->progressionBar.progressBar.get())
                                            ? hud->progressionBar.progressBar.get()
                                            : hud->progressionSteps.progressStep.get();
      ASSERT_TRUE(Shown(shown));
      const auto [lo, hi] = ScreenBox(shown);
      EXPECT_GE(lo.x, 0.0f);
      EXPECT_LE(hi.x, static_cast<float>(c.width));
      int boxes = 0;
      for (const char* name : {"Coins", "PauseButton", "RestartButton"}) {
        const engine::GameObject* box = game.scene().Find(name);
        if (!Shown(box)) continue;
        ++boxes;
        const auto [blo, bhi] = ScreenBox(box);
        // Two boxes are apart when one ends before the other begins on at least one axis. Touching
        // edges pass: a bar ending at x 300 is clear of a box starting at 300.
        const bool apart = hi.x <= blo.x || bhi.x <= lo.x || hi.y <= blo.y || bhi.y <= lo.y;
        EXPECT_TRUE(apart) << name;
      }
      // Hidden or absent boxes are skipped above, so this count keeps the loop from passing
      // without having compared all three.
      EXPECT_EQ(boxes, 3);
    }
  }
  engine::Screen::SetSize(540, 960);
}

}  // namespace
