// What the level loader says about a level's units: the file, the field and what was
// expected; a unit that cannot fight is left off its tile.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Assets.h"
#include "content/LevelLibrary.h"
#include "content/UnitCatalogue.h"
#include "content/UnitPlacement.h"
#include "game/levels/LevelFile.h"
#include "tests/support/TempPath.h"

namespace content {
namespace {

// Feeds levels with a missing or broken unit to CheckUnits and UnitFor, which have to agree: an
// enemy tile named in a message also gets no unit. Level parses a small level from a string, with
// the ally tile in groups[0], a neutral tile at tiles[0] and the enemy, whose unit the test picks,
// at tiles[1]. A kind is broken by registering an altered copy in UnitCatalogue, which the whole
// process shares, so the catalogue is reset after each test. The library test goes through files
// on disk instead.
Tarnkit::LevelFile Level(const std::string& enemyUnit) {
  // An empty name leaves the field out rather than writing an empty one. The raw string below
  // stops inside the enemy tile so that this piece fits in; the last piece closes the tile, the
  // list and the level.
  const std::string unit = enemyUnit.empty() ? "" : ", \"unit\": \"" + enemyUnit + "\"";
  const std::string text = R"({"size": [5, 9], "groups": [{"team": "ally", "tiles": [{"at": [2, 1]}]}],
      "tiles": [{"at": [2, 4], "team": "neutral"}, {"at": [2, 7], "team": "enemy", "level": 2)" + unit + "}]}";
  return Tarnkit::LevelFile::Parse(text, "test-level.json", Teams::Names());
}

class UnitChecks : public testing::Test {
 protected:
  void TearDown() override { UnitCatalogue::Reset(); }
  static std::string All(const std::vector<std::string>& messages) {
    std::string s;
    for (const std::string& m : messages) s += m + "\n";
    return s;
  }
};

TEST_F(UnitChecks, ASoundLevelSaysNothingAndEveryTileGetsItsUnit) {
  const Tarnkit::LevelFile level = Level("turret2");
  EXPECT_EQ(All(CheckUnits(level)), "");
  EXPECT_EQ(UnitFor(level.groups[0].tiles[0])->name, "soldier") << "the player's tiles carry soldiers";
  EXPECT_EQ(UnitFor(level.tiles[0])->name, "soldier") << "so do neutral tiles, which may join the group";
  EXPECT_EQ(UnitFor(level.tiles[1])->name, "turret2");
}

TEST_F(UnitChecks, AnEnemyTileWithoutAUnitIsNamed) {
  const Tarnkit::LevelFile level = Level("");
  const std::vector<std::string> messages = CheckUnits(level);
  ASSERT_EQ(messages.size(), 1u) << All(messages);
  EXPECT_NE(messages[0].find("test-level.json: tiles[1].unit: expected a unit"), std::string::npos) << messages[0];
  EXPECT_EQ(UnitFor(level.tiles[1]), nullptr);
}

// A kind broken in the catalogue: every tile of that kind is named and stands empty.
TEST_F(UnitChecks, AKindThatCannotFightIsNamedAndLeftOff) {
  struct Case {
    const char* what;
    void (*breakIt)(UnitBlueprint&);
    const char* said;
  };
  // Each entry spoils a sound turret2 in one way. Messages count weapons from 1, so weapons[1] is
  // "weapon 2", while tiles[1] in the same message counts from 0.
  const Case cases[] = {
      {"no weapon", [](UnitBlueprint& s) { s.weapons.clear(); }, "it has no weapon"},
      {"no health system", [](UnitBlueprint& s) { s.healthSystem = false; }, "it has no health system"},
      {"no bullet pool", [](UnitBlueprint& s) { s.weapons[1].bullets = nullptr; }, "weapon 2 has no bullet pool"},
      {"no flash pool", [](UnitBlueprint& s) { s.weapons[0].muzzleFlashes = nullptr; }, "weapon 1 has no muzzle flash pool"},
      {"no health", [](UnitBlueprint& s) { s.maxHealth = 0; }, "maxHealth is 0"},
  };
  for (const Case& c : cases) {
    UnitBlueprint kind = *UnitCatalogue::Find("turret2");
    c.breakIt(kind);
    UnitCatalogue::Register(kind);
    const Tarnkit::LevelFile level = Level("turret2");
    const std::string said = All(CheckUnits(level));
    EXPECT_NE(said.find("test-level.json: tiles[1].unit: the unit \"turret2\" cannot fight: "), std::string::npos)
        << c.what << ": " << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    EXPECT_EQ(UnitFor(level.tiles[1]), nullptr) << c.what;
    EXPECT_NE(UnitFor(level.tiles[0]), nullptr) << c.what << ": other kinds are not touched";
    // The next case must copy a sound turret2 again. Without this, the weapons cleared by the
    // first case would still be gone in the third, which writes to weapons[1].
    UnitCatalogue::Reset();
  }
}

// The library that builds the game's levels keeps such a level and lists the message with
// the other load messages, which the gameplay scene shows on screen.
TEST_F(UnitChecks, TheLevelLibraryKeepsTheLevelAndListsTheMessage) {
  namespace fs = std::filesystem;
  const fs::path assets = test_support::UniqueTempPath("tl_unit_checks_assets");
  fs::remove_all(assets);
  fs::create_directories(assets / "levels");
  // Teams are read from the TL_ASSETS folder too, so the temporary one needs its own teams.json.
  fs::copy_file(fs::path(TL_SOURCE_DIR) / "assets" / "teams.json", assets / "teams.json");
  // The stream is a temporary that closes at the end of its statement, so the file is complete
  // before the library reads it.
  std::ofstream(assets / "levels" / "bare.json")
      << R"({"size": [5, 9], "groups": [{"team": "ally", "tiles": [{"at": [2, 1], "level": 2}]}],
             "tiles": [{"at": [2, 7], "team": "enemy", "level": 2}]})";
  std::ofstream(assets / "catalogue.json") << R"({"levelProgressionTypeOnStartScreen": "Bar",
      "levelProgressionTypeOnGameplay": "Bar", "simpleLevels": [{"level": "bare.json", "type": "Normal"}]})";
  setenv("TL_ASSETS", assets.c_str(), 1);
  LevelLibrary library = LevelLibrary::Load("catalogue.json", Steering{});
  // The variable has to be cleared before Teams::Load, which would otherwise look in the folder
  // removed on the next line.
  unsetenv("TL_ASSETS");
  fs::remove_all(assets);
  Teams::Load();  // back to the real teams

  EXPECT_EQ(library.settings().simpleLevels.size(), 1u) << "still playable";
  const std::string said = All(library.messages());
  EXPECT_NE(said.find("bare.json: tiles[0].unit: expected a unit"), std::string::npos) << said;
}

TEST_F(UnitChecks, TheShellPoolIsOptional) {
  UnitBlueprint kind = *UnitCatalogue::Find("soldier");
  // A missing shell pool is no problem, unlike missing bullets or muzzle flashes. The altered copy
  // goes straight to Problems and is not registered, so the catalogue stays as it was.
  kind.weapons[0].shells = nullptr;
  EXPECT_TRUE(UnitCatalogue::Problems(kind).empty());
}

}  // namespace
}  // namespace content
