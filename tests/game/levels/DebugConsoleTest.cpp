// The testers' debug console: hidden for ten presses, open from the eleventh; level and
// coin changes saturate, are written at once and are told to what shows them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/DebugConsole.h"
#include "game/levels/SaveManager.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;
using Tarnkit::DebugConsole;
using Tarnkit::SaveManager;

// Builds a hidden console with its two labels over a save directory of its own. The engine member
// is constructed before the constructor body runs, so it is there when the game objects are made.
class DebugConsoleTest : public ::testing::Test {
 protected:
  DebugConsoleTest() {
    dir = test_support::UniqueTempPath("tl-debug");
    // A directory left under the same name could hold an old save file, which would let the checks
    // for a written file pass wrongly.
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Application::SetDataDirectory(dir.string());
    // The save record is static and outlives each fixture, so it is reset here or one test's level
    // and coins would leak into the next.
    SaveManager::ResetStatics();
    engine::GameObject* panel = engine::GameObject::CreateWith<engine::RectTransform>("DebugConsole");
    console = panel->AddComponent<DebugConsole>();
    console->levelText = panel->AddComponent<engine::Text>();
    console->coinsText = engine::GameObject::CreateWith<engine::RectTransform>("Coins", panel->transform())->AddComponent<engine::Text>();
    // Counts the notifications, so that tests can check how many were sent and not just that one
    // was.
    console->saveChanged.Add(this, [this] { ++told; });
    panel->SetActive(false);
  }
  ~DebugConsoleTest() override {
    engine::Application::SetDataDirectory("");
    fs::remove_all(dir);
  }
  /// The record as written to the file.
  Tarnkit::SaveContainer::Progression Saved() const {
    // Reads the file back instead of looking at the record in memory, which would be right even if
    // nothing had been written. A file that does not load fails the test, and the empty record
    // returned then avoids reading an empty optional.
    auto loaded = Tarnkit::SaveContainer::Load(SaveManager::SavePath());
    EXPECT_TRUE(loaded.has_value());
    return loaded ? loaded->progression : Tarnkit::SaveContainer::Progression{};
  }
  std::string LevelLabel() const { return console->levelText->text(); }
  std::string CoinsLabel() const { return console->coinsText->text(); }

  fs::path dir;
  engine::Engine engine;
  DebugConsole* console = nullptr;
  int told = 0;
};

TEST_F(DebugConsoleTest, OpensFromTheEleventhPressOnWithTheCurrentValues) {
  SaveManager::saveContainer.progression.level = 7;
  SaveManager::saveContainer.progression.coins = 1234;
  // The presses are counted although the panel is inactive: the handler is called directly and
  // does not depend on the object being on.
  for (int i = 0; i < 10; ++i) console->OnDebugConsoleButtonPress();
  EXPECT_FALSE(console->gameObject()->activeSelf()) << "ten presses show nothing";
  console->OnDebugConsoleButtonPress();
  EXPECT_TRUE(console->gameObject()->activeSelf());
  EXPECT_EQ(LevelLabel(), "Level 7");
  EXPECT_EQ(CoinsLabel(), "Coins 1234");
  console->OnPressClose();
  EXPECT_FALSE(console->gameObject()->activeSelf());
  // This is the twelfth press. Had closing reset the count, it would take eleven more to open the
  // console again.
  console->OnDebugConsoleButtonPress();
  EXPECT_TRUE(console->gameObject()->activeSelf()) << "the count stays: the next press opens it again";
}

TEST_F(DebugConsoleTest, LevelAndCoinChangesSaturateAndAreSavedAtOnce) {
  constexpr int64_t kTop = std::numeric_limits<int64_t>::max();
  constexpr int kTopLevel = std::numeric_limits<int>::max();
  // One row sets a starting level and coins, does one operation and gives the values expected
  // after it. The amount is read only for Coins; the level rows leave it at 0.
  struct Case {
    const char* what;
    int level;
    int64_t coins;
    enum { LevelUp, LevelDown, Coins } op;
    int64_t amount;
    int levelAfter;
    int64_t coinsAfter;
  };
  // The last two rows sit at the edges of 64 bits. Adding 10000 to five below the top would
  // overflow, so the sum has to be limited without first being computed in int64_t. Taking the
  // most negative amount from 5 must end at 0, and that amount has no positive counterpart to
  // negate it into.
  const Case cases[] = {
      {"level up", 3, 0, Case::LevelUp, 0, 4, 0},
      {"level down", 3, 0, Case::LevelDown, 0, 2, 0},
      {"level 1 stays 1 (and is still written)", 1, 0, Case::LevelDown, 0, 1, 0},
      {"the top level stays the top", kTopLevel, 0, Case::LevelUp, 0, kTopLevel, 0},
      {"coins added", 1, 300, Case::Coins, 100, 1, 400},
      {"removing more than there is leaves 0", 1, 300, Case::Coins, -500, 1, 0},
      {"adding past the top stays at the top", 1, kTop - 5, Case::Coins, 10000, 1, kTop},
      {"the most negative removal leaves 0", 1, 5, Case::Coins, std::numeric_limits<int64_t>::min(), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous row's file, so that its presence later proves that this row wrote it.
    // For the row where level 1 stays 1, no value changes and the file is the only sign of the
    // write.
    fs::remove(SaveManager::SavePath());
    // Written straight into the record, which tells no listener, so the count below covers the
    // operation alone.
    SaveManager::saveContainer.progression.level = c.level;
    SaveManager::saveContainer.progression.coins = c.coins;
    const int toldBefore = told;
    if (c.op == Case::Coins) {
      console->AddCoins(c.amount);
    } else {
      console->SetNextLevel(c.op == Case::LevelUp);
    }
    EXPECT_EQ(SaveManager::saveContainer.progression.level, c.levelAfter);
    EXPECT_EQ(SaveManager::saveContainer.progression.coins, c.coinsAfter);
    ASSERT_TRUE(fs::exists(SaveManager::SavePath())) << "written at once";
    EXPECT_EQ(Saved().level, c.levelAfter);
    EXPECT_EQ(Saved().coins, c.coinsAfter);
    // The panel is never opened in this test, so the labels are brought up to date by the change
    // itself and not just on opening.
    EXPECT_EQ(LevelLabel(), "Level " + std::to_string(c.levelAfter));
    EXPECT_EQ(CoinsLabel(), "Coins " + std::to_string(c.coinsAfter));
    // Exactly one notification for each operation, also where the value was already at its limit.
    EXPECT_EQ(told, toldBefore + 1) << "the wallet and the counter hear of it";
  }
}

// Every field checked here starts away from its value in a new record, so a clear that skipped one
// would be noticed. Memory, labels, file and listener are all checked after the single call.
TEST_F(DebugConsoleTest, ClearingTheSaveShowsAndWritesANewRecord) {
  SaveManager::saveContainer.progression.level = 9;
  SaveManager::saveContainer.progression.coins = 777;
  SaveManager::saveContainer.settings.isSoundsOn = false;
  console->ClearSave();
  EXPECT_EQ(LevelLabel(), "Level 1");
  EXPECT_EQ(CoinsLabel(), "Coins 0");
  EXPECT_TRUE(SaveManager::saveContainer.settings.isSoundsOn) << "the switches of a new record";
  EXPECT_EQ(Saved().level, 1);
  EXPECT_EQ(Saved().coins, 0);
  EXPECT_EQ(told, 1);
}

}  // namespace
