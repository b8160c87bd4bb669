/*
 * Checks how level and catalogue JSON becomes data, or is refused with an AssetError that says
 * which file and field is wrong. A level is refused as a whole at its first fault, whereas a bad
 * catalogue entry stays in its place with a problem text and its neighbours still load; only
 * faults of the catalogue as a whole are thrown. The shipped assets then take both readers in
 * turn, with catalogue entries supplying the level file names. The last tests send extreme input
 * through files on disk and check the float limits of the JsonReader itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/levels/CatalogueFile.h"
#include "game/levels/LevelFile.h"
#include "game/shared/JsonAsset.h"

using Tarnkit::CatalogueFile;
using Tarnkit::LevelFile;

namespace {
// The team names the parser accepts. A std::set iterates in sorted order, which is the order in
// which the unknown-team message below lists them.
const std::set<std::string> kTeams = {"ally", "enemy", "neutral"};

// Turns a refusal into its message, so that the table below can compare text. Only AssetError is
// caught: any other exception type passes through and fails the test, which keeps the parser to
// that one type.
std::string ErrorOf(const std::string& json) {
  try {
    LevelFile::Parse(json, "levels/broken.json", kTeams);
  } catch (const AssetError& e) {
    return e.what();
  }
  return "";
}
}  // namespace

// A level with one ally group, three loose tiles and two walls, with some fields left out to show
// their defaults. The size is odd both ways, so cell (2, 3) is the exact middle.
TEST(LevelFile, ReadsGroupsAndLooseTilesOnTheGrid) {
  const LevelFile l = LevelFile::Parse(R"({
    "name": "Two rows", "size": [5, 7],
    "groups": [ { "team": "ally", "tiles": [ { "at": [2, 0], "level": 2 }, { "at": [2, 1] } ] } ],
    "tiles": [ { "at": [2, 4], "team": "enemy", "level": 3, "unit": "soldier" },
               { "at": [4, 4], "team": "neutral" }, { "at": [0, 6], "team": "neutral" } ],
    "walls": [ [1, 3], [3, 3] ] })",
                                       "levels/two.json", kTeams);
  EXPECT_EQ(l.name, "Two rows");
  // ASSERT and not EXPECT, because the lines below index the first group and would read past the
  // end if it were missing.
  ASSERT_EQ(l.groups.size(), 1u);
  EXPECT_EQ(l.groups[0].tiles[0].level, 2);
  EXPECT_EQ(l.groups[0].tiles[1].level, 1) << "level defaults to 1";
  EXPECT_EQ(l.groups[0].tiles[1].team, "ally") << "group tiles take the group's team";
  EXPECT_EQ(l.tiles[0].unit, "soldier");
  // The enemy tile and the two neutral ones. The two tiles of the player's group are not counted
  // either.
  EXPECT_EQ(l.CapturableCount(), 3) << "wall blocks are not captured";
  EXPECT_EQ(l.walls, (std::vector<glm::ivec2>{{1, 3}, {3, 3}}));
  // Cells are 2.5 units apart and the arena is centred on the origin.
  EXPECT_EQ(l.CellToWorld({2, 3}), glm::vec3(0.0f, 0.0f, 0.0f));
  // The middle cell is (2, 3), so (0, 0) lies two cells left and three back: -2 * 2.5 = -5 and -3
  // * 2.5 = -7.5. The second cell coordinate maps to world z, and y stays 0.
  EXPECT_EQ(l.CellToWorld({0, 0}), glm::vec3(-5.0f, 0.0f, -7.5f));
  EXPECT_EQ(l.CellToWorld({3, 3}) - l.CellToWorld({2, 3}), glm::vec3(2.5f, 0.0f, 0.0f));
  // Half of 5 * 2.5 and of 7 * 2.5. That is half a cell beyond the centres of the outermost cells,
  // so the arena covers whole cells.
  EXPECT_EQ(l.HalfExtent(), glm::vec2(6.25f, 8.75f));
}

// Each row is a level with one thing wrong and the part of the message that must point at it.
// Paths count from 0, as in tiles[0].at[0], so an author can find the place in the file.
TEST(LevelFile, NamesTheFileTheFieldAndWhatWasExpected) {
  struct Case {
    const char* what;
    std::string json;
    const char* message;
  };
  // The smallest valid player group, one tile of level 1 on cell (0, 0). Rows that build on it
  // must keep other tiles off that cell unless the clash is what they test.
  const char* ally = R"("groups": [ { "team": "ally", "tiles": [ { "at": [0, 0] } ] } ])";
  // Left open on purpose: each row appends its own fields and the closing brace. Used without a
  // valid group, a row could be refused for the missing player and never reach the fault it is
  // about.
  const std::string withAlly = std::string("{ \"size\": [4, 4], ") + ally;
  // The rows go from broken syntax through single fields to rules over the whole level. In the
  // "group in pieces" row, cells (0, 0) and (2, 0) have a gap between them, so they do not touch
  // side by side. In the last row the group is stuck at level 1 with no neutral tile to grow on,
  // so an enemy of 2 is one too strong.
  const Case cases[] = {
      {"not JSON", "{ \"size\": [4, ", "levels/broken.json: not valid JSON"},
      {"no size", R"({ "groups": [] })", "levels/broken.json: size: missing"},
      {"size too small", R"({ "size": [2, 9], "groups": [] })", "size[0]: expected an integer from 3 to 60, found 2"},
      {"cell outside", (withAlly + R"(, "tiles": [ { "at": [4, 0], "team": "neutral" } ] })"),
       "tiles[0].at[0]: expected an integer from 0 to 3, found 4"},
      {"unknown team", (withAlly + R"(, "tiles": [ { "at": [1, 1], "team": "pirates" } ] })"),
       "tiles[0].team: expected a team (one of ally, enemy, neutral), found \"pirates\""},
      {"bad level", (withAlly + R"(, "tiles": [ { "at": [1, 1], "team": "enemy", "level": "high" } ] })"),
       "tiles[0].level: expected an integer from 1 to 9999"},
      {"bad unit", (withAlly + R"(, "tiles": [ { "at": [1, 1], "team": "enemy", "unit": "dragon" } ] })"),
       "tiles[0].unit: expected a unit"},
      {"same cell twice", (withAlly + R"(, "tiles": [ { "at": [0, 0], "team": "neutral" } ] })"),
       "tiles[0].at: expected a free cell (groups[0].tiles[0] stands there)"},
      {"player not first", R"({ "size": [4, 4], "groups": [ { "team": "enemy", "tiles": [ { "at": [0, 0] } ] } ] })",
       "groups[0].team: expected \"ally\""},
      {"group in pieces",
       R"({ "size": [4, 4], "groups": [ { "team": "ally", "tiles": [ { "at": [0, 0] }, { "at": [2, 0] } ] } ],
            "tiles": [ { "at": [3, 3], "team": "neutral" } ] })",
       "groups[0].tiles: expected tiles that touch side by side"},
      {"nothing to capture", (withAlly + " }"), "expected at least one tile to capture"},
      {"a wall outside", (withAlly + R"(, "tiles": [ { "at": [1, 1], "team": "neutral" } ], "walls": [ [0, 4] ] })"),
       "walls[0][1]: expected an integer from 0 to 3, found 4"},
      {"a wall on a tile", (withAlly + R"(, "tiles": [ { "at": [1, 1], "team": "neutral" } ], "walls": [ [1, 1] ] })"),
       "walls[0]: expected a free cell (tiles[0] stands there)"},
      {"a wall not a cell", (withAlly + R"(, "tiles": [ { "at": [1, 1], "team": "neutral" } ], "walls": [ 3 ] })"),
       "walls[0]: expected an array"},
      // A second group's tiles are touched through its body and can never be taken.
      {"a second group",
       R"({ "size": [4, 4], "groups": [ { "team": "ally", "tiles": [ { "at": [0, 0] } ] },
                                         { "team": "neutral", "tiles": [ { "at": [3, 3] } ] } ],
            "tiles": [ { "at": [2, 2], "team": "neutral" } ] })",
       "levels/broken.json: groups[1]: expected no second group"},
      // The group (1) takes both neutral tiles (3), beats the enemy of 3 (6), not that of 7.
      {"an enemy out of reach",
       (withAlly + R"(, "tiles": [ { "at": [1, 1], "team": "enemy", "level": 7 }, { "at": [2, 2], "team": "neutral" },
                                   { "at": [3, 3], "team": "enemy", "level": 3 }, { "at": [1, 3], "team": "neutral" } ] })"),
       "levels/broken.json: tiles[0].level: expected at most 6, the most the player's group can reach"},
      {"the only tile an enemy too strong", (withAlly + R"(, "tiles": [ { "at": [1, 1], "team": "enemy", "level": 2 } ] })"),
       "tiles[0].level: expected at most 1"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.json);
    // Looks for a fragment, not the full text, so a row need only give the part that matters to
    // it. The whole message is printed when the fragment is absent.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got \"" << error << "\"";
  }
}

// Also pins down that an equal level is enough to win and that the beaten enemy's level is added:
// 2 meets 2 and becomes 4, then 4 meets 4. With a strict comparison this level would be refused.
TEST(LevelFile, EnemiesBeatenWeakestFirstMakeALevelThatCanBeWon) {
  // 2, then the enemy of 2 (4), then that of 4 (8): in file order the 4 would come first.
  EXPECT_NO_THROW(LevelFile::Parse(R"({ "size": [4, 4],
    "groups": [ { "team": "ally", "tiles": [ { "at": [0, 0], "level": 2 } ] } ],
    "tiles": [ { "at": [3, 3], "team": "enemy", "level": 4 }, { "at": [1, 1], "team": "enemy", "level": 2 } ] })",
                                   "levels/order.json", kTeams));
}

// Covers both shapes of catalogue, the plain list and worlds made of steps, in one text. Fields
// left out of an entry take defaults.
TEST(CatalogueFile, ReadsPlainLevelsAndWorlds) {
  const CatalogueFile c = CatalogueFile::Parse(R"({
    "levelProgressionTypeOnStartScreen": "Step", "levelProgressionTypeOnGameplay": "Bar",
    "simpleLevels": [ { "level": "a.json" }, { "level": "b.json", "type": "Bonus", "coinsReward": 7 } ],
    "worldLevels": [ { "subLevels": [ { "level": "w.json", "type": "Boss" } ] }, { "subLevels": [] } ],
    "worldEnvironmentSprites": [ "snow.png", "sand.png" ] })",
                                               "catalogue.json");
  EXPECT_EQ(c.onStartScreen, Tarnkit::LevelSettings::LevelProgressionType::Step);
  EXPECT_EQ(c.onGameplay, Tarnkit::LevelSettings::LevelProgressionType::Bar);
  ASSERT_EQ(c.simpleLevels.size(), 2u);
  EXPECT_EQ(c.simpleLevels[1].type, Tarnkit::LevelSettings::LevelType::Bonus);
  // The default reward depends on the entry's index in the list, so it is asked for by index and
  // not written as a number.
  EXPECT_EQ(c.simpleLevels[0].coinsReward, CatalogueFile::DefaultCoinsReward(0)) << "left out: the default";
  EXPECT_EQ(c.simpleLevels[1].coinsReward, 7);
  ASSERT_EQ(c.worldLevels.size(), 2u);
  EXPECT_EQ(c.worldLevels[0][0].levelFile, "w.json");
  // A world with an empty list of steps is accepted and keeps its index, so the worlds after it do
  // not move up.
  EXPECT_TRUE(c.worldLevels[1].empty());
  EXPECT_EQ(c.worldEnvironmentSprites, (std::vector<std::string>{"snow.png", "sand.png"}));
}

// Levels are found by position, so dropping a bad entry would shift all that follow. It is kept
// with its problem text instead, and Parse does not throw.
TEST(CatalogueFile, ABadEntryIsRefusedAloneAndKeepsItsPlace) {
  // Each bad entry stands between two good ones.
  const std::pair<const char*, const char*> entries[] = {
      {R"({ "level": "../../etc/passwd" })", "simpleLevels[1].level: expected a file name"},
      {R"({ "level": "a.json", "type": "Epic" })", "simpleLevels[1].type: expected"},
      {R"({ "level": "a.json", "coinsReward": -5 })", "simpleLevels[1].coinsReward: expected"},
      {R"({ "level": "a.json", "coinsReward": "ten" })", "simpleLevels[1].coinsReward: expected"},
      {R"({ "type": "Boss" })", "simpleLevels[1].level"},
      {R"("b.json")", "simpleLevels[1]"},
  };
  for (auto [entry, message] : entries) {
    const std::string json =
        std::string(R"({ "simpleLevels": [ { "level": "first.json" }, )") + entry + R"(, { "level": "third.json" } ] })";
    const CatalogueFile c = CatalogueFile::Parse(json, "catalogue.json");
    // Three entries, not two: the bad one still takes its slot. The checks below index all three,
    // so a different count has to stop the test here.
    ASSERT_EQ(c.simpleLevels.size(), 3u) << json;
    EXPECT_EQ(c.simpleLevels[0].levelFile, "first.json");
    EXPECT_TRUE(c.simpleLevels[0].problem.empty());
    EXPECT_NE(c.simpleLevels[1].problem.find(message), std::string::npos) << json << " gave "" << c.simpleLevels[1].problem << """;
    EXPECT_EQ(c.simpleLevels[2].levelFile, "third.json") << "the next entry keeps its place";
    EXPECT_TRUE(c.simpleLevels[2].problem.empty());
  }
  // A world that does not read keeps one place; the worlds around it are whole.
  const CatalogueFile worlds = CatalogueFile::Parse(R"({ "worldLevels": [
      { "subLevels": [ { "level": "w1.json" } ] }, { "steps": [] },
      { "subLevels": [ { "level": "w3a.json" }, { "level": "w3b.json", "type": 4 } ] } ] })",
                                                    "catalogue.json");
  ASSERT_EQ(worlds.worldLevels.size(), 3u);
  ASSERT_EQ(worlds.worldLevels[1].size(), 1u);
  EXPECT_NE(worlds.worldLevels[1][0].problem.find("worldLevels[1].subLevels: missing"), std::string::npos);
  // Here the list itself is readable, so only the step with the numeric type is marked and the
  // step before it stays usable.
  ASSERT_EQ(worlds.worldLevels[2].size(), 2u);
  EXPECT_TRUE(worlds.worldLevels[2][0].problem.empty());
  EXPECT_NE(worlds.worldLevels[2][1].problem.find("worldLevels[2].subLevels[1].type"), std::string::npos);
  // What is wrong with the file as a whole still refuses it.
  const std::pair<const char*, const char*> wholeFile[] = {
      {R"({ "levelProgressionTypeOnGameplay": "Bars" })", "levelProgressionTypeOnGameplay: expected"},
      {R"({ "simpleLevels": 3 })", "simpleLevels"},
      {"[1]", ""},
      {R"({ "worldEnvironmentSprites": [ "../../secret.png" ] })", "worldEnvironmentSprites[0]: expected a file name"},
      {R"({ "worldEnvironmentSprites": [ "a.png", 3 ] })", "worldEnvironmentSprites[1]: expected a string"},
      {R"({ "worldEnvironmentSprites": "a.png" })", "worldEnvironmentSprites: expected an array"},
  };
  for (auto [json, message] : wholeFile) {
    // A marker that no real message equals. It survives only if Parse throws nothing, which the
    // second check below reports as a failure of its own.
    std::string error = "(loaded)";
    try {
      CatalogueFile::Parse(json, "catalogue.json");
    } catch (const AssetError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(message), std::string::npos) << json << " gave \"" << error << "\"";
    EXPECT_NE(error, "(loaded)") << json;
  }
}

// Runs the real assets through the same readers the other tests use, so a level or catalogue
// edited by hand is checked without starting the game.
TEST(ShippedLevels, EveryCatalogueEntryLoads) {
  const char* root = TL_SOURCE_DIR;
  const std::string assets = std::string(root) + "/assets/";
  size_t plain = 0;
  for (const char* catalogue : {"catalogue.json", "catalogue_worlds.json"}) {
    const CatalogueFile c = CatalogueFile::Load(assets + catalogue);
    // A copy, to which the steps of every world are appended below, so that one loop can check
    // plain levels and world steps alike.
    std::vector<CatalogueFile::Entry> entries = c.simpleLevels;
    plain += c.simpleLevels.size();
    for (const auto& world : c.worldLevels) {
      // Each shipped world needs at least one Boss step and, on the next line, at least one Bonus
      // step. The parser does not demand this: the worlds in the tests above load without them.
      EXPECT_TRUE(std::any_of(world.begin(), world.end(), [](const auto& e) { return e.type == Tarnkit::LevelSettings::LevelType::Boss; }));
      EXPECT_TRUE(std::any_of(world.begin(), world.end(), [](const auto& e) { return e.type == Tarnkit::LevelSettings::LevelType::Bonus; }));
      entries.insert(entries.end(), world.begin(), world.end());
    }
    for (const auto& e : entries) {
      // Loading the catalogue does not throw for a bad entry, so the problem text has to be looked
      // at here or the fault would pass unnoticed.
      EXPECT_EQ(e.problem, "");
      EXPECT_NO_THROW(LevelFile::Load(assets + "levels/" + e.levelFile, kTeams)) << e.levelFile;
    }
    // A picture for every designed world, and every picture named is there.
    if (!c.worldLevels.empty()) {
      // Only a lower limit: spare pictures are allowed, but a world without one is not.
      EXPECT_GE(c.worldEnvironmentSprites.size(), c.worldLevels.size()) << catalogue;
    }
    for (const std::string& picture : c.worldEnvironmentSprites) {
      EXPECT_TRUE(std::filesystem::exists(assets + "worlds/" + picture)) << picture;
    }
  }
  EXPECT_GE(plain, 12u);
}

// Outside input that nlohmann's parser reports as other than a parse error, or that is
// built to exhaust whatever walks it, ends as a message naming the file, quoting no more
// than a bounded excerpt.
TEST(DataFiles, NumbersOutOfRangeDeepNestingAndHugeValuesBecomeMessages) {
  // The process id keeps test runs going on at the same time from overwriting each other's input
  // file.
  const std::string dir = ::testing::TempDir() + "tl-data-files-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  // Balanced brackets, so the text is valid JSON and can be refused for its depth alone.
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  const std::string huge(100000, 'x');
  struct Case {
    const char* what;
    std::string text;
    const char* inMessage;
    bool everyReader;  // false: only the level file has a field to refuse it
  };
  // The file that is too large is also valid JSON, padded with 5 * 2^20 = 5242880 spaces, so only
  // its size can refuse it. The big unsigned number is 2^64 - 1, which does not fit a signed
  // 64-bit integer and would turn into -1 if it were simply converted, so it must be refused
  // before any such conversion.
  const Case cases[] = {
      {"a number no double holds", R"({"size": [1e400, 9], "groups": []})", "not valid JSON", true},
      {"deep nesting", R"({"size": )" + deep + R"(, "groups": []})", "nested deeper than", true},
      {"deep nesting at the top", deep, "nested deeper than", true},
      {"a file too large", R"({"pad": ")" + std::string(5u << 20, ' ') + R"("})", "too large", true},
      {"a huge value where a number belongs", R"({"size": [")" + huge + R"(", 9], "groups": []})", "expected", false},
      {"a big unsigned number", R"({"size": [18446744073709551615, 9], "groups": []})", "expected an integer", false},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/input.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a reader opens the file. Truncating clears away the previous row's longer text.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    for (int reader = 0; reader < (c.everyReader ? 2 : 1); ++reader) {
      // If a reader accepts the input, this text stays and fails the search for the path below, so
      // no separate check for a throw is needed.
      std::string error = "(nothing thrown)";
      try {
        if (reader == 0) LevelFile::Load(path, kTeams);
        if (reader == 1) CatalogueFile::Load(path);
      } catch (const AssetError& e) {
        error = e.what();
      }
      const std::string where = std::string(c.what) + (reader == 0 ? " (level file): " : " (catalogue): ");
      // Output is cut to 300 characters, so that a message that did quote the whole input would
      // not flood the test log.
      EXPECT_NE(error.find(path), std::string::npos) << where << error.substr(0, 300);
      EXPECT_NE(error.find(c.inMessage), std::string::npos) << where << error.substr(0, 300);
      // The huge value alone has 100000 characters, so a message that repeats it in full cannot
      // pass. The limit includes the path of the file.
      EXPECT_LT(error.size(), 400u) << where << "a bounded message";
    }
  }
  std::filesystem::remove_all(dir);
}

// Both large numbers are ordinary doubles, so the JSON parser takes them. They lie beyond the
// largest float, about 3.4e38, and must be refused when read as one, not turned into infinity.
TEST(DataFiles, FloatsMustFitAFloat) {
  const nlohmann::json doc = nlohmann::json::parse(R"({"ok": 0.5, "big": 1e300, "low": -1e39})");
  const JsonReader root(doc, "teams.json");
  EXPECT_EQ(root.Field("ok").Float(0.0f, 1.0f), 0.5f);
  // No range is given here, so it is the limit of the type itself that refuses the value.
  EXPECT_THROW(root.Field("big").Float(), AssetError);
  EXPECT_THROW(root.Field("low").Float(), AssetError);
  try {
    root.Field("ok").Float(0.75f, 1.0f);
    // Reached only if the line above did not throw. Without it, a value accepted outside its range
    // would leave the test green, since the check of the message sits in the catch block.
    ADD_FAILURE() << "out of its range";
  } catch (const AssetError& e) {
    // The value 0.5 fits a float and passed with the range 0 to 1 above, so this message comes
    // from the caller's range, whose bounds it has to name.
    EXPECT_NE(std::string(e.what()).find("ok: expected a number from 0.75 to 1, found 0.5"), std::string::npos) << e.what();
  }
}
