// The level manager (registry, win, loss, result transition, level creation), the save
// manager's file handling and throttle, and the progression event's duration reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/render/MeshRenderer.h"
#include "framework/states/State.h"
#include "framework/states/StateMachine.h"
#include "framework/states/StateMachineRunner.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/levels/AnalyticsManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "game/levels/UnplayableLevel.h"
#include "game/shared/Team.h"
#include "tests/support/TempPath.h"

namespace {

using Tarnkit::LevelManager;
using Tarnkit::SaveManager;
namespace fs = std::filesystem;

// Shared ground for the level manager and save tests. Each test runs in a directory of its own,
// with its own engine, because the save record and the movement flag are static and would
// otherwise carry over from one test to the next.
class LevelWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  fs::path dir;
  engine::Engine engine;
  Team ally{1, glm::vec4(1.0f), 0, "ally"};
  Team neutral{3, glm::vec4(1.0f), 0, "neutral"};

  // The data directory is set before any save manager exists, since a save manager reads its file
  // as soon as it is created. The directory is emptied first, so a test that writes no save starts
  // as a first run.
  LevelWorld() {
    dir = test_support::UniqueTempPath("tl-levels");
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Application::SetDataDirectory(dir.string());
    SaveManager::ResetStatics();
    PlayerTileGroup::_canMove = false;
  }
  ~LevelWorld() override {
    engine::Application::SetDataDirectory("");
    fs::remove_all(dir);
    PlayerTileGroup::_canMove = false;
  }
  // Steps the engine by n frames of 1/60 s, so times in the tests are frame counts: 60 frames are
  // one second of game time, whatever the machine's speed.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  fs::path savePath() const { return dir / "Save.s"; }
  // A missing file gives an empty string, so a search for an element in it fails the expectation
  // and does not throw.
  std::string ReadSave() const {
    std::ifstream in(savePath());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  SaveManager* MakeSaveManager() { return engine::GameObject::Create("Save")->AddComponent<SaveManager>(); }
  // Without a team the tile is neutral, the kind the manager registers for a win. The team is set
  // while the build scope is still open, and the scope closes only when the function returns.
  Tile* MakeTile(const std::string& name, const Team* team = nullptr) {
    engine::BuildScope build(engine);
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::MeshRenderer>();
    Tile* t = go->AddComponent<Tile>();
    t->_team = team ? team : &neutral;
    return t;
  }
};

// Adds a state machine with a menu, a win and a fail state, and a catalogue of two levels. With
// two entries, odd level numbers play levelA and even ones levelB.
class LevelManagerTest : public LevelWorld {
 protected:
  Framework::State menu{"menu", {}}, win{"win", {}}, fail{"fail", {}};
  Framework::StateMachine sm;
  Framework::IntValue levelIndex{0};
  Tarnkit::LevelSettings catalogue;
  // The two templates differ in name, and the tests read that name from the container's child to
  // tell which one was created.
  engine::ObjectTemplate levelA{"LevelA", [](engine::GameObject& root) {
                                  root.AddComponent<Tarnkit::Level>();
                                  engine::GameObject::Create("floor", root.transform());
                                }};
  engine::ObjectTemplate levelB{"LevelB", [](engine::GameObject& root) { root.AddComponent<Tarnkit::Level>(); }};
  engine::GameObject* container = nullptr;
  LevelManager* manager = nullptr;

  // Builds everything a level manager needs but creates no level: that happens in the first frame.
  // A test can therefore still change the catalogue, the coins or the listeners between this call
  // and its first Frames(1).
  void MakeManager(int savedLevel = 1) {
    sm.initialState = &menu;
    engine::GameObject::Create("StateMachine")->AddComponent<Framework::StateMachineRunner>(&sm);
    MakeSaveManager();
    // Set after the save manager is made, because making it fills the record; a level written
    // earlier would be lost.
    SaveManager::saveContainer.progression.level = savedLevel;
    catalogue.simpleLevels = {{&levelA}, {&levelB}};
    container = engine::GameObject::Create("GameContainer");
    // Two leftovers, so that a test can tell clearing the whole container from removing a single
    // child.
    engine::GameObject::Create("old level", container->transform());
    engine::GameObject::Create("older level", container->transform());
    // Keeps the scope open until the function ends, so all of the manager's references below are
    // set within it.
    engine::BuildScope build(engine);
    manager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    manager->levelSettings = &catalogue;
    manager->gameContainer = container->transform();
    manager->_levelIndex = &levelIndex;
    manager->_sm = &sm;
    manager->_win = &win;
    manager->_fail = &fail;
  }
};

// Saved level 2 is the second catalogue entry, so LevelB must be the container's one child. The
// state machine stays in the menu, since creating a level is no result.
TEST_F(LevelManagerTest, FirstFrameAllowsMovementAndReplacesTheContainerWithTheSavedLevel) {
  MakeManager(2);
  EXPECT_EQ(LevelManager::Instance, manager);
  Frames(1);
  EXPECT_TRUE(PlayerTileGroup::_canMove);
  EXPECT_EQ(levelIndex.value(), 2);
  ASSERT_EQ(container->transform()->childCount(), 1) << "the old children went at once";
  EXPECT_EQ(container->transform()->GetChild(0)->gameObject()->name(), "LevelB");
  ASSERT_NE(manager->currentLevelInstance, nullptr);
  EXPECT_EQ(manager->currentLevelInstance->gameObject(), container->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(sm.currentState(), &menu);
}

TEST_F(LevelManagerTest, AnEntryWithoutATemplateLeavesNoLevelInPlay) {
  MakeManager(2);
  Frames(1);
  ASSERT_NE(manager->currentLevelInstance, nullptr);
  // The old level goes before the template is looked at; nothing may still name it.
  catalogue.simpleLevels[1].level = nullptr;
  manager->CreateCurrentLevel(false);
  EXPECT_EQ(container->transform()->childCount(), 0);
  EXPECT_EQ(manager->currentLevelInstance, nullptr);
  EXPECT_EQ(manager->CurrentUnplayable(), nullptr);
  EXPECT_FALSE(manager->SkipLevel());
}

// Follows one win from the first capture to the result state. The tiles exist before the first
// frame and are registered during it; the win comes when the last registered one is captured.
TEST_F(LevelManagerTest, CapturingTheLastTileWinsSavesAtOnceAndEntersWinASecondLater) {
  MakeManager(4);
  Tile* a = MakeTile("a");
  Tile* b = MakeTile("b");
  Frames(1);
  ASSERT_EQ(manager->registeredTileCount(), 2);
  // A second registration of the same tile must not count. If it did, capturing both tiles would
  // leave an entry behind and the level could not be won.
  manager->AddTile(a);
  EXPECT_EQ(manager->registeredTileCount(), 2) << "registered once";
  bool ended = false, endedWon = false;
  manager->levelEnded.Add([&](bool won) { ended = true, endedWon = won; });

  Tile* stranger = MakeTile("stranger", &ally);  // an ally never registers
  manager->CheckWin(stranger);  // never registered: removes nothing
  manager->CheckWin(a);
  EXPECT_TRUE(PlayerTileGroup::_canMove);
  EXPECT_FALSE(fs::exists(savePath()));
  // Play time between the two captures, so that the frame count in the stats has something to
  // show.
  Frames(30);
  manager->CheckWin(b);
  EXPECT_FALSE(PlayerTileGroup::_canMove);
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 5);
  EXPECT_NE(ReadSave().find("<level>5</level>"), std::string::npos) << "written at once";
  EXPECT_TRUE(ended);
  EXPECT_TRUE(endedWon);
  // The stranger counts as a capture too, although it took nothing out of the registry: stranger,
  // a and b make 3.
  EXPECT_EQ(manager->stats().tilesCaptured, 3);
  // There have been 31 ticks, but the first one, which created the level, is not counted.
  EXPECT_EQ(manager->stats().frames(), 30);
  // 55 frames are about 0.92 s, and the 10 after them bring it to about 1.08 s, so the two checks
  // lie on either side of the one second delay.
  Frames(55);
  EXPECT_EQ(sm.currentState(), &menu) << "not before a second";
  Frames(10);
  EXPECT_EQ(sm.currentState(), &win);
}

// With no tile registered, capturing any tile leaves nothing to capture, and that is a win: level
// 1 becomes 2. A further direct call to Win moves it on to 3, so the advance, unlike the reward,
// is not limited to the first result.
TEST_F(LevelManagerTest, EveryWinAdvancesAndAnEmptyRegistryWinsAtTheFirstCapture) {
  MakeManager(1);
  Frames(1);
  Tile* loose = MakeTile("unregistered", &ally);
  manager->CheckWin(loose);
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 2);
  manager->Win();
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 3);
  EXPECT_TRUE(manager->stats().won);
}

TEST_F(LevelManagerTest, AWinAtTheLastLevelNumberStaysThere) {
  // One below the largest 32-bit value: the first win reaches the limit, and the second has no
  // room left to add 1.
  MakeManager(INT32_MAX - 1);
  Frames(1);
  manager->Win();
  EXPECT_EQ(SaveManager::saveContainer.progression.level, INT32_MAX);
  manager->Win();
  EXPECT_EQ(SaveManager::saveContainer.progression.level, INT32_MAX) << "saturates, never wraps";
  EXPECT_NE(ReadSave().find("<level>2147483647</level>"), std::string::npos);
}

// The reward lands in the record with the level advance, in the same forced save, so a
// quit in the second before the win state keeps both; only the level's first result pays.
TEST_F(LevelManagerTest, AWinSavesTheRewardWithTheNextLevelAtOnceAndPaysOnce) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    int64_t before;
    int64_t after;  // level 2 pays 35
  };
  // The cases are a plain sum, a sum past the 32-bit limit of 2,147,483,647, which needs the
  // 64-bit coin count, and a sum with room for only 5 of the 35 coins, which stops at the maximum.
  const Case cases[] = {{0, 35}, {2'147'483'640, 2'147'483'675}, {kMax - 5, kMax}};
  for (const Case& c : cases) {
    SaveManager::ResetStatics();
    MakeManager(2);
    // The third value of an entry is its reward. The two differ, so a reward of 35 shows that it
    // was taken from the entry of level 2 and not from the first one.
    catalogue.simpleLevels = {{&levelA, {}, 20}, {&levelB, {}, 35}};
    // Set after MakeManager for the same reason as the level: making the save manager fills the
    // record.
    SaveManager::saveContainer.progression.coins = c.before;
    Frames(1);
    EXPECT_EQ(manager->CurrentReward(), 35);
    manager->Win();
    EXPECT_EQ(SaveManager::saveContainer.progression.coins, c.after) << c.before;
    EXPECT_EQ(manager->stats().coinsRewarded, 35);
    const std::string file = ReadSave();
    EXPECT_NE(file.find("<coins>" + std::to_string(c.after) + "</coins>"), std::string::npos) << file;
    EXPECT_NE(file.find("<level>3</level>"), std::string::npos) << "written together, at once";
    manager->Win();  // a second result of the same level
    EXPECT_EQ(SaveManager::saveContainer.progression.coins, c.after) << "paid once";
    manager->Lose();
    EXPECT_EQ(SaveManager::saveContainer.progression.coins, c.after);
    // Removed at once, so that this round's manager is gone before the next round makes its own.
    engine::DestroyImmediate(manager->gameObject());
  }
}

// Level 1 would pay 20, so the 7 coins would become 27 if either call paid. The loss is the
// level's first result, which leaves the later win nothing to pay.
TEST_F(LevelManagerTest, ALossPaysNothing) {
  MakeManager(1);
  catalogue.simpleLevels = {{&levelA, {}, 20}, {&levelB, {}, 35}};
  SaveManager::saveContainer.progression.coins = 7;
  Frames(1);
  manager->Lose();
  manager->Win();  // the capture a lost fight swallowed cannot pay after the loss either
  EXPECT_EQ(SaveManager::saveContainer.progression.coins, 7);
  EXPECT_EQ(manager->stats().coinsRewarded, 0);
}

TEST_F(LevelManagerTest, OnlyALevelThatCannotBePlayedIsPassedOverWithoutAWin) {
  // A level is unplayable when its root carries an UnplayableLevel component. It is still created
  // like any other level, and the manager finds the component on it.
  engine::ObjectTemplate unplayable{"Broken", [](engine::GameObject& root) {
                                      root.AddComponent<Tarnkit::Level>();
                                      root.AddComponent<Tarnkit::UnplayableLevel>()->reason = "b.json: size: expected";
                                    }};
  MakeManager(2);
  catalogue.simpleLevels[0].level = &unplayable;  // level 1 (and 3, 5, …) cannot be played
  Frames(1);
  EXPECT_EQ(manager->CurrentUnplayable(), nullptr);
  EXPECT_FALSE(manager->SkipLevel()) << "a playable level is played";
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 2);

  manager = nullptr;
  // Level 3 falls on the first entry again, (3 - 1) % 2 = 0, which is now the unplayable one.
  MakeManager(3);
  catalogue.simpleLevels[0].level = &unplayable;
  bool ended = false;
  manager->levelEnded.Add([&](bool) { ended = true; });
  Frames(1);
  ASSERT_NE(manager->CurrentUnplayable(), nullptr);
  EXPECT_NE(manager->CurrentUnplayable()->Message().find("Level 3 cannot be played"), std::string::npos);
  EXPECT_TRUE(manager->SkipLevel());
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 4) << "the next place, saved at once";
  EXPECT_NE(ReadSave().find("<level>4</level>"), std::string::npos);
  EXPECT_TRUE(manager->stats().skipped);
  EXPECT_FALSE(manager->stats().won);
  EXPECT_FALSE(ended) << "no win, no loss";
  // The first skip has already moved the record to 4. A second one for the same level would pass
  // over level 4 unseen.
  EXPECT_FALSE(manager->SkipLevel()) << "once";
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 4);
  // 90 frames are 1.5 s, well past the one second after which a win or a loss would have changed
  // the state.
  Frames(90);
  EXPECT_EQ(sm.currentState(), &menu) << "no result state";
}

TEST_F(LevelManagerTest, LoseKeepsTheLevelAndEntersFailASecondLater) {
  MakeManager(3);
  Frames(1);
  // Starts as true, so finding false below proves that the event was raised and that it reported a
  // loss.
  bool endedWon = true;
  manager->levelEnded.Add([&](bool won) { endedWon = won; });
  manager->RecordFight(true);
  manager->RecordFight(false);
  manager->Lose();
  EXPECT_FALSE(PlayerTileGroup::_canMove);
  EXPECT_FALSE(endedWon);
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 3);
  // A loss changes nothing in the progression and writes no file, unlike a win, which saves at
  // once.
  EXPECT_FALSE(fs::exists(savePath()));
  EXPECT_EQ(manager->stats().fightsWon, 1);
  EXPECT_EQ(manager->stats().fightsLost, 1);
  Frames(65);
  EXPECT_EQ(sm.currentState(), &fail);
}

TEST_F(LevelManagerTest, ARegisteredTileDestroyedWithItsLevelIsForgotten) {
  MakeManager(1);
  Frames(1);
  Tile* a = MakeTile("a");
  Tile* b = MakeTile("b");
  // These tiles are made after the level, so they need a frame of their own to be registered.
  Frames(1);
  engine::DestroyImmediate(a->gameObject());
  EXPECT_EQ(manager->registeredTileCount(), 1);
  // Only b is left in the registry, so its capture has to win. If the entry of a had stayed, the
  // count would never reach zero.
  manager->CheckWin(b);
  EXPECT_FALSE(PlayerTileGroup::_canMove) << "the destroyed tile does not hold the win back";
}

using SaveTest = LevelWorld;

// An unforced save is dropped both shortly after the start and within 10 s of the last written
// save. The forced one at 3 s restarts the wait, and 660 frames, or 11 s, later an unforced one
// goes through.
TEST_F(SaveTest, UnforcedSavesInTheFirstSecondsAreDroppedForcedOnesWrite) {
  MakeSaveManager();
  Frames(180);  // 3 s of (virtual) real time
  EXPECT_FALSE(SaveManager::Save(false));
  EXPECT_FALSE(fs::exists(savePath()));
  EXPECT_TRUE(SaveManager::Save(true));
  EXPECT_TRUE(fs::exists(savePath()));
  Frames(60 * 11);
  EXPECT_TRUE(SaveManager::Save(false)) << "more than 10 s after the last written save";
}

TEST_F(SaveTest, FirstRunThenLaterRun) {
  MakeSaveManager();
  EXPECT_TRUE(SaveManager::saveContainer.isFirstLaunch);
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 1);
  EXPECT_FALSE(fs::exists(savePath())) << "a new record is not written yet";
  // An older version is stored on purpose: after loading, the record must carry the running
  // version, while the level stays as it was saved.
  SaveManager::saveContainer.appVersion = "0.0.1-old";
  SaveManager::saveContainer.progression.level = 9;
  ASSERT_TRUE(SaveManager::Save(true));

  // Clears the static record, so the values checked below can only have come from the file.
  SaveManager::ResetStatics();  // a new process
  engine::Engine next;
  engine::GameObject::Create("Save")->AddComponent<SaveManager>();
  EXPECT_FALSE(SaveManager::saveContainer.isFirstLaunch);
  EXPECT_EQ(SaveManager::saveContainer.appVersion, engine::Application::version());
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 9);
}

// Elements the file lacks keep their defaults, here zero coins and sounds on, and do not make the
// file unreadable.
TEST_F(SaveTest, AFileWithoutCoinsKeepsZeroCoinsAndTheStoredLevel) {
  std::ofstream(savePath()) << "<?xml version=\"1.0\"?>\n<SaveContainer><progression><level>7</level>"
                               "<highScore>3</highScore></progression></SaveContainer>\n";
  MakeSaveManager();
  EXPECT_EQ(SaveManager::saveContainer.progression.coins, 0);
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 7);
  EXPECT_TRUE(SaveManager::saveContainer.settings.isSoundsOn);
}

TEST_F(SaveTest, AnUnreadableFileIsKeptAsideAndPlayStartsFromANewRecord) {
  // Cut off in the middle of a closing tag, as a write that stopped halfway would leave it.
  std::ofstream(savePath()) << "<SaveContainer><progression><level>7</lev";
  MakeSaveManager();
  EXPECT_TRUE(fs::exists(dir / "Save.s.bad"));
  EXPECT_FALSE(fs::exists(savePath()));
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 1);
  EXPECT_TRUE(SaveManager::saveContainer.isFirstLaunch);
}

// Both conditions must hold: the status is Start or Complete, and the level is at most 30. Levels
// 30 and 31 stand on either side of that limit. 12.5 is exact as a float, so an untouched duration
// compares equal.
TEST(LevelProgressionEvent, ResetsTheDurationOnlyForStartOrCompleteUpToLevel30) {
  using Tarnkit::Analytics::AnalyticsManager;
  using Tarnkit::Analytics::ProgressionStatus;
  struct Case {
    int level;
    ProgressionStatus status;
    bool resets;
  } const cases[] = {
      {30, ProgressionStatus::Start, true},     {31, ProgressionStatus::Start, false},
      {1, ProgressionStatus::Complete, true},   {31, ProgressionStatus::Complete, false},
      {30, ProgressionStatus::Fail, false},     {5, ProgressionStatus::Undefined, false},
  };
  for (const Case& c : cases) {
    SaveManager::saveContainer.progression.level = c.level;
    SaveManager::saveContainer.progression.levelDuration = 12.5f;
    AnalyticsManager::LevelProgressionEvent(c.status);
    EXPECT_EQ(SaveManager::saveContainer.progression.levelDuration, c.resets ? 0.0f : 12.5f)
        << "level " << c.level << " status " << static_cast<int>(c.status);
  }
  // This test writes to the static record without a fixture, so it clears the record itself for
  // the tests that follow.
  SaveManager::ResetStatics();
}

}  // namespace
