// The stream overlay in the real game, switched on in a copy of the game settings: chatter
// while a level is played, praise with hearts and a like burst on a win, laughter on a loss,
// and the window buttons' press feedback; the wallet's large coin counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/FlowData.h"
#include "content/GameplayScene.h"
#include "content/SplashScene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "game/overlay/Comment.h"
#include "game/overlay/TikTokUIGestion.h"
#include "game/ui/ButtonHolding.h"
#include "tests/e2e/FlowDriver.h"
#include "tests/e2e/TestLevels.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;

// Plays real levels with the viewer overlay switched on and checks its comments, likes and
// particles, and how the wallet prints coins. SetUp prepares a private copy of the assets with
// changed settings and a scratch data folder. StartAt then writes a save there and boots to the
// menu, so it comes first in a test, before the overlay or a scene object is looked up. From there
// time moves only in frames, through Seconds, SwipeUp and the e2e helpers, and the checks read the
// overlay through its static Instance.
class StreamOverlayEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = test_support::UniqueTempPath("tl_e2e_stream");
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    // The test levels with the overlay and its chatter switched on.
    testLevels = std::make_unique<e2e::TestLevels>(test_support::UniqueTempPath("tl_e2e_stream_assets"));
    const fs::path& assets = testLevels->assets();
    nlohmann::json settings;
    // The unnamed stream closes at the end of this statement, so the file is free again when the
    // write below truncates it and puts the whole settings back with two keys changed.
    std::ifstream(assets / "game_settings.json") >> settings;
    settings["showTikTokUI"] = true;
    settings["neutralCommentInContinue"] = true;
    std::ofstream(assets / "game_settings.json") << settings.dump(2);
    dataDir = scratch / "data";
    fs::create_directories(dataDir);
    engine::Application::SetDataDirectory(dataDir.string());
    e2e::ResetGame();
  }
  void TearDown() override {
    // Goes before ConfigureGame below: its destructor unsets TL_ASSETS, and a configuration made
    // while that still pointed at the copy would not bring the shipped levels back.
    testLevels.reset();
    engine::Application::SetDataDirectory("");
    fs::remove_all(scratch);
    content::ConfigureGame(content::GameConfig{});  // the shipped levels again for later tests
  }
  void StartAt(int level, int64_t coins = 0) {
    Tarnkit::SaveContainer saved;
    saved.progression.level = level;
    saved.progression.coins = coins;
    // The save has to be on disk before Boot, as it carries the chosen level and coins into the
    // game. A failed ASSERT in this helper ends only the helper, not the test.
    ASSERT_TRUE(saved.Save((dataDir / "Save.s").string()));
    game.GetSubsystem<engine::InputSystem>();
    content::RegisterScenes(game);
    content::Boot(game);
    ASSERT_TRUE(e2e::WaitForMenu(game));
  }
  void Seconds(double s) {
    // A second counts as 60 frames and a fraction of a frame is cut off: 8.0 runs 480 frames, 0.2
    // runs 12.
    for (int i = 0; i < static_cast<int>(s * 60.0); ++i) e2e::Frame(game);
  }
  void SwipeUp() {
    e2e::SwipeUp(game);
    // Runs until the thrown tiles have come to rest, so a test can throw again or read the result
    // at once. The cap of 600 frames keeps a move that doesn't end from hanging the test.
    for (int i = 0; i < 600 && PlayerTileGroup::_moving; ++i) e2e::Frame(game);
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& ref : TikTokUIGestion::Instance->comments) {
      // An entry whose transform is gone gives null and is skipped, so the result can be shorter
      // than the overlay's list but keeps its order.
      if (const engine::Transform* t = ref.get()) out.push_back(t->gameObject()->GetComponent<Comment>()->contentText->text());
    }
    return out;
  }
  static bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  }

  std::unique_ptr<e2e::TestLevels> testLevels;
  fs::path scratch;
  fs::path dataDir;
  engine::Engine game;
};

TEST_F(StreamOverlayEndToEnd, ChatterDuringPlayThenPraiseHeartsAndLikesOnAWin) {
  StartAt(1);
  TikTokUIGestion* overlay = TikTokUIGestion::Instance;
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->gameObject()->activeInHierarchy());
  EXPECT_TRUE(overlay->comments.empty()) << "the menu is quiet";
  ASSERT_TRUE(e2e::TapMenu(game));
  Seconds(8.0);  // at most 6 seconds before each neutral comment
  ASSERT_FALSE(overlay->comments.empty());
  const std::vector<std::string> chatter = Messages();
  EXPECT_TRUE(std::all_of(chatter.begin(), chatter.end(), [&](const std::string& m) {
    return Contains(overlay->messageContentTalk, m);
  }));
  EXPECT_EQ(overlay->likeText->text(), "30");

  SwipeUp();
  SwipeUp();
  // Checked with no further frames: two throws up clear level 1, and SwipeUp has already waited
  // for the second to settle.
  ASSERT_TRUE(Tarnkit::LevelManager::Instance->stats().won);
  EXPECT_FALSE(overlay->infiniteTalk.IsRunning()) << "the win ends the chatter";
  EXPECT_TRUE(overlay->perfectDone);
  EXPECT_EQ(overlay->heart->color(), overlay->setHeartColor);
  EXPECT_TRUE(overlay->heartStream->isAlive());
  EXPECT_TRUE(overlay->bigHeart->isAlive());
  EXPECT_EQ(Messages().back(), overlay->messageContentPerfect.front());
  ASSERT_TRUE(e2e::WaitForWindow(game, "WinScreen"));
  EXPECT_GT(overlay->nbLikes, 9000);
  EXPECT_EQ(overlay->likeText->text().back(), 'k') << overlay->likeText->text();

  // The window's button grows under the finger and springs back when it slides off.
  engine::GameObject* next = game.scene().Find("NextButton");
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next->GetComponent<ButtonHolding>(), nullptr);
  glm::vec2 corners[4];
  ASSERT_TRUE(static_cast<engine::RectTransform*>(next->transform())->GetScreenCorners(corners));
  const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
  engine::Input::QueuePointerDown(centre);
  Seconds(0.2);
  EXPECT_GT(next->transform()->localScale().x, 1.05f);
  // Moves the finger off the button while it is still pressed: the scale must return without
  // waiting for the release.
  engine::Input::QueuePointerMove(centre + glm::vec2(0.0f, 400.0f));
  Seconds(0.2);
  EXPECT_NEAR(next->transform()->localScale().x, 1.0f, 1e-4f);
  engine::Input::QueuePointerUp(centre + glm::vec2(0.0f, 400.0f));
  e2e::Frame(game);
  EXPECT_TRUE(e2e::OpenWindow("WinScreen")) << "sliding off is no click";
}

// Level 7 is lost by two throws up: a neutral tile, then an enemy of a higher level.
TEST_F(StreamOverlayEndToEnd, ALostLevelMakesTheViewersLaugh) {
  StartAt(7);
  TikTokUIGestion* overlay = TikTokUIGestion::Instance;
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(e2e::TapMenu(game));
  SwipeUp();
  SwipeUp();
  // Gives the level up to 1800 frames, 30 seconds, to end, and stops as soon as it does.
  for (int i = 0; i < 60 * 30 && !Tarnkit::LevelManager::Instance->stats().ended(); ++i) e2e::Frame(game);
  ASSERT_TRUE(Tarnkit::LevelManager::Instance->stats().ended());
  ASSERT_FALSE(Tarnkit::LevelManager::Instance->stats().won);
  EXPECT_TRUE(overlay->laughParticles->isAlive());
  EXPECT_FALSE(overlay->perfectDone);
  Seconds(4.0);
  const std::vector<std::string> shown = Messages();
  const auto mocking = std::count_if(shown.begin(), shown.end(), [&](const std::string& m) {
    return Contains(overlay->messageContentBad, m);
  });
  // Holds only while every mocking comment is still in the list, so the four seconds must be long
  // enough for all to appear and short enough for none to leave.
  EXPECT_EQ(mocking, overlay->timesBadComment);
  EXPECT_FALSE(overlay->infiniteTalk.IsRunning());
}

TEST_F(StreamOverlayEndToEnd, TheWalletShowsALargeCoinCountWithASuffix) {
  StartAt(1, 12345678);
  engine::GameObject* amount = game.scene().Find("Amount");
  ASSERT_NE(amount, nullptr);
  // 12345678 / 1000000 is 12.345678, which rounds to two decimals as 12.35.
  EXPECT_EQ(amount->GetComponent<engine::TextGraphic>()->text(), "12.35M");
}

// The widest count the counter shows in full: one line inside its box, never wrapped.
TEST_F(StreamOverlayEndToEnd, TheWalletsWidestCountStaysOnOneLineInItsBox) {
  StartAt(1, 999999);
  engine::GameObject* amount = game.scene().Find("Amount");
  ASSERT_NE(amount, nullptr);
  const auto* text = amount->GetComponent<engine::TextGraphic>();
  ASSERT_EQ(text->text(), "999999");
  const engine::TextLayoutResult& layout = text->GetLayout();
  EXPECT_EQ(layout.lineCount, 1);
  EXPECT_LE(layout.width, amount->GetComponent<engine::RectTransform>()->rect().width() + 0.5f);
}

}  // namespace
