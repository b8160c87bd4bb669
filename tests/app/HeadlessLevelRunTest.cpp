// The game run from outside, headless, on hand-made level files and catalogues (a copy of
// the assets in TL_ASSETS): a level that cannot be played keeps its number, says why, and
// the bot goes on to the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "game/shared/SaveContainer.h"
#include "tests/app/GameRun.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameRun;

// Each test works in a scratch directory that holds its own copy of the assets and an empty data
// directory. It damages files in that copy with WriteAsset, lets the bot play through Play, and
// judges the run by the printed text, matched by Said, and by the record that Saved reads back.
// The damage has to be written before Play, and Saved makes sense only after Play has returned.
class HeadlessLevelRun : public ::testing::Test {
 protected:
  fs::path dir = test_support::UniqueTempPath("tl-headless-levels");
  HeadlessLevelRun() {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::copy(fs::path(TL_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
  }
  ~HeadlessLevelRun() override { fs::remove_all(dir); }
  void WriteAsset(const std::string& name, const std::string& text) const { std::ofstream(dir / "assets" / name) << text; }
  GameRun::Result Play(std::vector<std::string> args) const {
    // The common options go in front, so a test passes only what is special to its run.
    args.insert(args.begin(), {"--headless", "--autoplay", "--data-dir", (dir / "data").string()});
    // TL_ASSETS points the game at the copy, so a damaged file stays out of the source tree.
    return GameRun::Run(args, dir / "out.txt", 180, {"TL_ASSETS=" + (dir / "assets").string()});
  }
  Tarnkit::SaveContainer Saved() const {
    auto r = Tarnkit::SaveContainer::Load((dir / "data" / "Save.s").string());
    // A failed load is recorded without stopping the test, and the default record returned below
    // lets the remaining checks run.
    EXPECT_TRUE(r);
    return r.value_or(Tarnkit::SaveContainer{});
  }
  static bool Said(const std::string& out, const std::string& pattern) {
    return std::regex_search(out, std::regex(pattern));
  }
};

TEST_F(HeadlessLevelRun, ABrokenLevelFileAndABadCatalogueEntryShiftNoLevelNumber) {
  WriteAsset("levels/level02.json", R"({"size": [5, 9], "groups": [)");
  // The fourth entry names a type that does not exist; the rest of the catalogue is whole.
  std::ifstream in(dir / "assets" / "catalogue.json");
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::string catalogue((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t fourth = catalogue.find("\"level04.json\"");
  ASSERT_NE(fourth, std::string::npos);
  // The search starts at the fourth entry's file name, so the types of the entries before it stay
  // as they are. The 8 is the length of "Normal" with its two quotes.
  catalogue.replace(catalogue.find("\"Normal\"", fourth), 8, "\"Epic\"");
  WriteAsset("catalogue.json", catalogue);

  const GameRun::Result r = Play({"--levels", "5"});
  ASSERT_TRUE(r.exited) << r.out;
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Said(r.out, "level 1: won in")) << r.out;
  EXPECT_TRUE(Said(r.out, "level 2: cannot be played, passed over \\(.*level02\\.json: not valid JSON")) << r.out;
  EXPECT_TRUE(Said(r.out, "level 3: won in")) << r.out;
  // The index in the message counts from 0, so [3] is the entry of level 4.
  EXPECT_TRUE(Said(r.out, "level 4: cannot be played, passed over \\(.*simpleLevels\\[3\\]\\.type")) << r.out;
  EXPECT_TRUE(Said(r.out, "level 5: won in")) << r.out;
  EXPECT_FALSE(Said(r.out, "catalogue not loaded")) << r.out;
  const Tarnkit::SaveContainer after = Saved();
  // The two levels passed over move the record on just as the three wins do: 1 + 5 = 6.
  EXPECT_EQ(after.progression.level, 6);
  EXPECT_EQ(after.progression.coins, 10 + 20 + 30) << "the rewards of the first, third and fifth places";
}

TEST_F(HeadlessLevelRun, AWorldWhoseFilesAllFailIsPassedOverStepByStep) {
  for (const char* name : {"w1-1.json", "w1-2.json", "w1-bonus.json", "w1-boss.json"}) {
    WriteAsset(std::string("levels/") + name, "not json");
  }
  const GameRun::Result r = Play({"--catalogue", "catalogue_worlds.json", "--levels", "5"});
  ASSERT_TRUE(r.exited) << r.out;
  for (int level = 1; level <= 4; ++level) {
    EXPECT_TRUE(Said(r.out, "level " + std::to_string(level) + ": cannot be played")) << r.out;
  }
  EXPECT_TRUE(Said(r.out, "level 5: won in")) << "the first step of world 2 is played\n" << r.out;
  // Only level 5 was won, so its 30 coins are the whole sum; the four levels passed over pay
  // nothing.
  EXPECT_EQ(Saved().progression.coins, 30);
}

}  // namespace
