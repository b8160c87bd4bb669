// What a new player is told, played as that player: the tutorial hand and its hint on the
// first level of a new record, the fight hint on the first fight level, each gone for good
// once its level is won; enemy labels coloured by the fight's outcome; a touch of an enemy
// tile comparing the two levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "app/LevelReporter.h"
#include "content/FightOddsLabel.h"
#include "content/FightPreview.h"
#include "content/FirstLaunchTutorial.h"
#include "content/GameplayScene.h"
#include "content/Texts.h"
#include "content/SplashScene.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextComponent.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "game/shared/Team.h"
#include "tests/e2e/FlowDriver.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;
using content::FightOddsLabel;
using content::FirstLaunchTutorial;

// These tests start the game on a chosen saved level, play it by pointer input or with the bot,
// and read the tutorial, enemy labels and fight preview out of the live scene. Launch stands for a
// new process and must come before the helpers that use `game`. It may be called several times in
// a test: each call replaces the save but keeps the preferences on disk, which is where the
// tutorial's done marks live, so a second launch shows what a returning player sees.
class Hints : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = test_support::UniqueTempPath("tl_e2e_hints");
    e2e::StartFresh(dataDir);
    fs::create_directories(dataDir);
    // Comes after the data directory has been switched, so the preferences are read from the new
    // empty one and an earlier test's marks are dropped.
    engine::PlayerPrefs::Reload();
    content::ConfigureGame(content::GameConfig{});
  }
  void TearDown() override {
    // The engine goes first, while its data directory is still set and on disk.
    game.reset();
    engine::Application::SetDataDirectory("");
    engine::PlayerPrefs::Reload();
    fs::remove_all(dataDir);
  }
  // A process started on the menu of saved level `level` (the preferences as they are on disk).
  void Launch(int level) {
    // Without this the assignment below would build the new engine while the old one still lives,
    // as make_unique runs before the old pointer is released.
    game.reset();
    // Statics outlive the engine, so what a real process start would clear is cleared by hand.
    Tarnkit::SaveManager::ResetStatics();
    PlayerTileGroup::_canMove = false;
    PlayerTileGroup::_moving = false;
    engine::Input::Reset();
    // Values held only in memory are lost here, so a done mark counts in the next launch only if
    // it was written to disk.
    engine::PlayerPrefs::Reload();
    Tarnkit::SaveContainer record;
    record.progression.level = level;
    // Has to be on disk before Boot, because the splash loads the saved level.
    ASSERT_TRUE(record.Save(Tarnkit::SaveManager::SavePath()));
    game = std::make_unique<engine::Engine>();
    game->GetSubsystem<engine::InputSystem>();
    content::RegisterScenes(*game);
    content::Boot(*game);
    ASSERT_TRUE(e2e::WaitForMenu(*game));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e2e::Frame(*game);
  }
  // The bot plays the level to its end.
  void LetTheBotFinish() {
    engine::GameObject* runner = engine::GameObject::Create("Bot");
    auto* reporter = runner->AddComponent<app::LevelReporter>();
    // Makes the reporter done after a single level, which ends the loop below; the limit is 60 *
    // 90 frames, 90 seconds of game time.
    reporter->levelsToPlay = 1;
    runner->AddComponent<app::AutoplayBot>();
    for (int i = 0; i < 60 * 90 && !reporter->done(); ++i) e2e::Frame(*game);
    // Tells a win from a lost level or a run out of frames, which would also leave the loop.
    ASSERT_EQ(reporter->levelsWon, 1);
  }
  // Searched for on each call: every Launch builds a new engine, and a pointer kept from the last
  // one would dangle.
  FirstLaunchTutorial* Tutorial() const { return game->scene().FindObjectOfType<FirstLaunchTutorial>(); }
  bool HintShows(const std::string& text) const {
    FirstLaunchTutorial* t = Tutorial();
    return t && t->hint->activeInHierarchy() && t->hintText->text() == text;
  }
  bool HandShows() const { return Tutorial() && Tutorial()->hand->activeInHierarchy(); }
  static PlayerTileGroup* Group() { return engine::Engine::Current()->scene().FindObjectOfType<PlayerTileGroup>(); }
  static Tile* EnemyTile() {
    // Returns the first enemy tile the level manager has registered, or null. It needs a loaded
    // level, since it goes through LevelManager::Instance.
    for (Tile* t : engine::Engine::Current()->scene().FindObjectsOfType<Tile>()) {
      if (t->Team()->IsEnemy() && Tarnkit::LevelManager::Instance->IsRegistered(t)) return t;
    }
    return nullptr;
  }

  fs::path dataDir;
  std::unique_ptr<engine::Engine> game;
};

TEST_F(Hints, TheSwipeIsShownOnLevelOneOfANewRecordUntilItIsWonAndNeverAgain) {
  Launch(1);
  EXPECT_FALSE(HandShows()) << "not on the menu";
  ASSERT_TRUE(e2e::TapMenu(*game));
  Frames(5);
  EXPECT_TRUE(HandShows());
  EXPECT_TRUE(HintShows(content::Tx(content::TextId::kCaptureWhiteTiles)));
  // The hand demonstrates a swipe: it moves up the screen and closes while it presses.
  const glm::vec2 start = content::ui::Rect(Tutorial()->hand)->anchoredPosition();
  bool closed = false;
  // A running maximum, because the hand may be on its way back down in whichever frame the loop
  // ends. The closed picture is collected over the same two seconds.
  float highest = start.y;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    closed = closed || Tutorial()->handImage->sprite() == Tutorial()->closedHand;
    highest = std::max(highest, content::ui::Rect(Tutorial()->hand)->anchoredPosition().y);
  }
  EXPECT_TRUE(closed);
  EXPECT_GT(highest - start.y, 200.0f);

  // The player's swipe: the hand rides on the finger, closed, and goes with the throw.
  const glm::vec2 from(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.4f);
  // Scales 190 canvas units from a 1920-high layout to the real screen: 95 pixels at a height of
  // 1920, 47.5 at 960.
  const float reach = 0.5f * 190.0f * engine::Screen::height() / 1920.0f;  // half the hand picture, pixels
  auto handOffFinger = [&](glm::vec2 finger) {
    const glm::vec3 at = Tutorial()->hand->transform()->position();
    return glm::length(glm::vec2(at) - finger);
  };
  // The swipe is spelled out instead of calling e2e::Swipe, so the hand can be checked while the
  // finger is down, after the move and after the release.
  engine::Input::QueuePointerDown(from);
  Frames(2);
  EXPECT_TRUE(HandShows());
  EXPECT_EQ(Tutorial()->handImage->sprite(), Tutorial()->closedHand);
  EXPECT_LT(handOffFinger(from), reach);
  engine::Input::QueuePointerMove(from + glm::vec2(0.0f, 200.0f));
  Frames(1);
  EXPECT_LT(handOffFinger(from + glm::vec2(0.0f, 200.0f)), reach) << "the hand follows the finger";
  engine::Input::QueuePointerUp(from + glm::vec2(0.0f, 200.0f));
  Frames(2);
  EXPECT_FALSE(HandShows()) << "the player has swiped";
  EXPECT_TRUE(HintShows(content::Tx(content::TextId::kCaptureWhiteTiles))) << "the hint stays for the level";
  // The mark follows the win and not the swipe, so a player who leaves halfway is still shown the
  // tutorial next time.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(FirstLaunchTutorial::kSwipeDoneKey), 0) << "not done before the win";
  LetTheBotFinish();
  EXPECT_EQ(engine::PlayerPrefs::GetInt(FirstLaunchTutorial::kSwipeDoneKey), 1);

  // A new run at level 1 (the save wiped, the preferences kept): nothing shows.
  Launch(1);
  ASSERT_TRUE(e2e::TapMenu(*game));
  // Far longer than the five frames in which the hand appeared on the first run, so a late one
  // would be caught too.
  Frames(30);
  EXPECT_FALSE(HandShows());
  EXPECT_FALSE(Tutorial()->hint->activeInHierarchy());
}

TEST_F(Hints, TheFightHintShowsOnTheFirstFightLevelUntilItIsWon) {
  Launch(2);  // a level without enemies: no hint
  ASSERT_TRUE(e2e::TapMenu(*game));
  Frames(10);
  EXPECT_FALSE(Tutorial()->hint->activeInHierarchy());
  EXPECT_FALSE(HandShows()) << "the swipe is taught on level 1 only";

  Launch(6);
  ASSERT_TRUE(e2e::TapMenu(*game));
  Frames(10);
  EXPECT_TRUE(HintShows(content::Tx(content::TextId::kAttackRedWhenHigher)));
  EXPECT_FALSE(HandShows());
  LetTheBotFinish();
  EXPECT_EQ(engine::PlayerPrefs::GetInt(FirstLaunchTutorial::kFightDoneKey), 1);

  // Launch writes a new save, so the mark in the preferences is all that carries over from the win
  // on level 6.
  Launch(7);
  ASSERT_TRUE(e2e::TapMenu(*game));
  Frames(10);
  EXPECT_FALSE(Tutorial()->hint->activeInHierarchy()) << "once won, never again";
}

// Checks the rule alone, with no game running. A tie goes to the group: 4 against 4 wins, 3
// against 4 loses.
TEST(FightOdds, AGroupWinsAtTheEnemysLevelOrAbove) {
  const struct {
    int group, tile;
    bool wins;
  } cases[] = {{4, 4, true}, {3, 4, false}, {5, 2, true}, {1, 9999, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(FightOddsLabel::GroupWins(c.group, c.tile), c.wins) << c.group << " vs " << c.tile;
  }
}

TEST_F(Hints, AnEnemyLabelTurnsFromRedToGreenAsTheGroupOutgrowsIt) {
  // Level 6: the group starts at 2 against a soldier of 3; a neutral tile straight up.
  Launch(6);
  ASSERT_TRUE(e2e::TapMenu(*game));
  Frames(2);
  Tile* enemy = EnemyTile();
  ASSERT_NE(enemy, nullptr);
  ASSERT_LT(Group()->Level, enemy->Level);
  // The same plate is kept through the throw, so the test sees one label change colour and not a
  // new one replace it.
  const engine::Image* plate = enemy->gameObject()->GetComponent<FightOddsLabel>()->plate;
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->color(), FightOddsLabel::kWouldLose);
  for (Tile* t : game->scene().FindObjectsOfType<Tile>()) {
    if (!t->Team()->IsEnemy()) {
      EXPECT_EQ(t->gameObject()->GetComponent<FightOddsLabel>(), nullptr) << "only enemies are fought";
    }
  }
  e2e::SwipeUp(*game);
  // e2e::SwipeUp does not wait for the glide, so this loop gives the group up to five seconds to
  // reach the enemy's level.
  for (int i = 0; i < 300 && Group()->Level < enemy->Level; ++i) Frames(1);
  // One more frame lets the label pick up a level that changed during the frame just run.
  Frames(1);
  ASSERT_GE(Group()->Level, enemy->Level);
  EXPECT_EQ(plate->color(), FightOddsLabel::kCanWin);
}

TEST_F(Hints, ATouchOfAnEnemyTileShowsBothLevelsAndATouchElsewhereDoesNot) {
  Launch(6);
  ASSERT_TRUE(e2e::TapMenu(*game));
  Frames(2);
  auto* preview = game->scene().FindObjectOfType<content::FightPreview>();
  ASSERT_NE(preview, nullptr);
  EXPECT_FALSE(preview->panel->activeSelf());
  // A tap on a neutral tile, then on the floor: nothing.
  Tile* neutral = nullptr;
  // Tiles that are neither enemy nor ally are neutral; the loop has no break, so the last one
  // found is used.
  for (Tile* t : game->scene().FindObjectsOfType<Tile>()) {
    if (!t->Team()->IsEnemy() && !t->Team()->IsAlly()) neutral = t;
  }
  ASSERT_NE(neutral, nullptr);
  // Projects the tile's world position through the main camera to the pixel that a finger would
  // touch.
  auto screenOf = [](const Tile& t) {
    const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(t.transform()->position());
    return glm::vec2(p.x, p.y);
  };
  // The neutral tile comes first, while the panel is still hidden; after the enemy's tap an open
  // panel would prove nothing.
  e2e::Tap(*game, screenOf(*neutral));
  EXPECT_FALSE(preview->panel->activeSelf());

  Tile* enemy = EnemyTile();
  ASSERT_NE(enemy, nullptr);
  e2e::Tap(*game, screenOf(*enemy));
  ASSERT_TRUE(preview->panel->activeSelf());
  EXPECT_EQ(preview->groupLevel->text(), "LVL " + std::to_string(Group()->Level));
  EXPECT_EQ(preview->tileLevel->text(), "LVL " + std::to_string(enemy->Level));
  EXPECT_EQ(preview->groupPlate->color(), FightOddsLabel::kWouldLose) << "2 against 3";
  // Tap presses and releases on the same pixel, so there is no drag to make a throw of.
  EXPECT_FALSE(PlayerTileGroup::_moving) << "a tap throws nothing";
  // The display time in frames plus five to spare: two seconds would give 125.
  Frames(static_cast<int>(content::FightPreview::kShowSeconds * 60) + 5);
  EXPECT_FALSE(preview->panel->activeSelf()) << "gone after a moment";
}

}  // namespace
