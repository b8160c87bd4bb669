#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/levels/CatalogueFile.h"
#include "game/levels/LevelFile.h"
#include "game/shared/JsonAsset.h"

using Tarnkit::CatalogueFile;
using Tarnkit::LevelFile;

namespace {
const std::set<std::string> kTeams = {"ally", "enemy", "neutral"};

std::string ErrorOf(const std::string& json) {
  try {
    LevelFile::Parse(json, "levels/broken.json", kTeams);
  } catch (const AssetError& e) {
    return e.what();
  }
  return "";
}
}  // namespace

TEST(LevelFile, ReadsGroupsAndLooseTilesOnTheGrid) {
  const LevelFile l = LevelFile::Parse(R"({
    "name": "Two rows", "size": [5, 7],
    "groups": [ { "team": "ally", "tiles": [ { "at": [2, 0], "level": 2 }, { "at": [2, 1] } ] } ],
    "tiles": [ { "at": [2, 4], "team": "enemy", "level": 3, "unit": "soldier" },
               { "at": [4, 4], "team": "neutral" }, { "at": [0, 6], "team": "neutral" } ] })",
                                       "levels/two.json", kTeams);
  EXPECT_EQ(l.name, "Two rows");
  ASSERT_EQ(l.groups.size(), 1u);
  EXPECT_EQ(l.groups[0].tiles[0].level, 2);
  EXPECT_EQ(l.groups[0].tiles[1].level, 1) << "level defaults to 1";
  EXPECT_EQ(l.groups[0].tiles[1].team, "ally") << "group tiles take the group's team";
  EXPECT_EQ(l.tiles[0].unit, "soldier");
  EXPECT_EQ(l.CapturableCount(), 3);
  // Cells are 2.5 units apart and the arena is centred on the origin.
  EXPECT_EQ(l.CellToWorld({2, 3}), glm::vec3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(l.CellToWorld({0, 0}), glm::vec3(-5.0f, 0.0f, -7.5f));
  EXPECT_EQ(l.CellToWorld({3, 3}) - l.CellToWorld({2, 3}), glm::vec3(2.5f, 0.0f, 0.0f));
  EXPECT_EQ(l.HalfExtent(), glm::vec2(6.25f, 8.75f));
}

TEST(LevelFile, NamesTheFileTheFieldAndWhatWasExpected) {
  struct Case {
    const char* what;
    std::string json;
    const char* message;
  };
  const char* ally = R"("groups": [ { "team": "ally", "tiles": [ { "at": [0, 0] } ] } ])";
  const std::string withAlly = std::string("{ \"size\": [4, 4], ") + ally;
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
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got \"" << error << "\"";
  }
}

TEST(LevelFile, EnemiesBeatenWeakestFirstMakeALevelThatCanBeWon) {
  // 2, then the enemy of 2 (4), then that of 4 (8): in file order the 4 would come first.
  EXPECT_NO_THROW(LevelFile::Parse(R"({ "size": [4, 4],
    "groups": [ { "team": "ally", "tiles": [ { "at": [0, 0], "level": 2 } ] } ],
    "tiles": [ { "at": [3, 3], "team": "enemy", "level": 4 }, { "at": [1, 1], "team": "enemy", "level": 2 } ] })",
                                   "levels/order.json", kTeams));
}

TEST(CatalogueFile, ReadsPlainLevelsAndWorlds) {
  const CatalogueFile c = CatalogueFile::Parse(R"({
    "levelProgressionTypeOnStartScreen": "Step", "levelProgressionTypeOnGameplay": "Bar",
    "simpleLevels": [ { "level": "a.json" }, { "level": "b.json", "type": "Bonus", "coinsReward": 7 } ],
    "worldLevels": [ { "subLevels": [ { "level": "w.json", "type": "Boss" } ] }, { "subLevels": [] } ] })",
                                               "catalogue.json");
  EXPECT_EQ(c.onStartScreen, Tarnkit::LevelSettings::LevelProgressionType::Step);
  EXPECT_EQ(c.onGameplay, Tarnkit::LevelSettings::LevelProgressionType::Bar);
  ASSERT_EQ(c.simpleLevels.size(), 2u);
  EXPECT_EQ(c.simpleLevels[1].type, Tarnkit::LevelSettings::LevelType::Bonus);
  EXPECT_EQ(c.simpleLevels[0].coinsReward, CatalogueFile::DefaultCoinsReward(0)) << "left out: the default";
  EXPECT_EQ(c.simpleLevels[1].coinsReward, 7);
  ASSERT_EQ(c.worldLevels.size(), 2u);
  EXPECT_EQ(c.worldLevels[0][0].levelFile, "w.json");
  EXPECT_TRUE(c.worldLevels[1].empty());
}

TEST(CatalogueFile, RefusesBadEntries) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({ "simpleLevels": [ { "level": "../../etc/passwd" } ] })", "simpleLevels[0].level: expected a file name"},
      {R"({ "simpleLevels": [ { "level": "a.json", "type": "Epic" } ] })", "simpleLevels[0].type: expected"},
      {R"({ "levelProgressionTypeOnGameplay": "Bars" })", "levelProgressionTypeOnGameplay: expected"},
      {R"({ "worldLevels": [ { "steps": [] } ] })", "worldLevels[0].subLevels: missing"},
      {R"({ "simpleLevels": [ { "level": "a.json", "coinsReward": -5 } ] })", "simpleLevels[0].coinsReward: expected"},
      {R"({ "simpleLevels": [ { "level": "a.json", "coinsReward": "ten" } ] })", "simpleLevels[0].coinsReward: expected"},
  };
  for (auto [json, message] : cases) {
    std::string error;
    try {
      CatalogueFile::Parse(json, "catalogue.json");
    } catch (const AssetError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(message), std::string::npos) << json << " gave \"" << error << "\"";
  }
}

TEST(ShippedLevels, EveryCatalogueEntryLoads) {
  const char* root = TL_SOURCE_DIR;
  const std::string assets = std::string(root) + "/assets/";
  size_t plain = 0;
  for (const char* catalogue : {"catalogue.json", "catalogue_worlds.json"}) {
    const CatalogueFile c = CatalogueFile::Load(assets + catalogue);
    std::vector<CatalogueFile::Entry> entries = c.simpleLevels;
    plain += c.simpleLevels.size();
    for (const auto& world : c.worldLevels) {
      EXPECT_TRUE(std::any_of(world.begin(), world.end(), [](const auto& e) { return e.type == Tarnkit::LevelSettings::LevelType::Boss; }));
      EXPECT_TRUE(std::any_of(world.begin(), world.end(), [](const auto& e) { return e.type == Tarnkit::LevelSettings::LevelType::Bonus; }));
      entries.insert(entries.end(), world.begin(), world.end());
    }
    for (const auto& e : entries) {
      EXPECT_NO_THROW(LevelFile::Load(assets + "levels/" + e.levelFile, kTeams)) << e.levelFile;
    }
  }
  EXPECT_GE(plain, 12u);
}
