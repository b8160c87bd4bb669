// The level library over hand-made catalogues and level files: a level file or an entry
// that does not read keeps its place as a level that says why and lets the player go on,
// so no level number shifts and no world goes empty.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "content/Assets.h"
#include "content/LevelLibrary.h"
#include "content/Texts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/levels/Level.h"
#include "game/levels/UnplayableLevel.h"
#include "tests/support/TempPath.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// The same text is written as a.json, c.json and w2.json, so those levels differ only in file
// name; a test that must tell them apart has to ask the library with FileOf.
constexpr const char* kGoodLevel = R"({"size": [5, 9], "groups": [{"team": "ally", "tiles": [{"at": [2, 1]}]}],
                                       "tiles": [{"at": [2, 7], "team": "neutral"}]})";

// Each test gets a fresh fixture with its own asset folder, filled before the test body runs. The
// folder is declared before the engine, and both outlive the destructor's body, so the teams are
// reloaded while the engine still exists.
class LevelLibraryTest : public testing::Test {
 protected:
  fs::path assets = test_support::UniqueTempPath("tl_level_library_assets");
  engine::Engine engine;

  LevelLibraryTest() {
    fs::remove_all(assets);
    fs::create_directories(assets / "levels");
    fs::copy_file(fs::path(TL_SOURCE_DIR) / "assets" / "teams.json", assets / "teams.json");
    for (const char* name : {"a.json", "c.json", "w2.json"}) std::ofstream(assets / "levels" / name) << kGoodLevel;
    // Two different failures: this text stops inside an array, so it does not parse, while
    // sizeless.json is valid JSON that lacks the "size" field.
    std::ofstream(assets / "levels" / "broken.json") << R"({"size": [5, 9], "groups": [)";
    std::ofstream(assets / "levels" / "sizeless.json") << R"({"groups": []})";
  }
  // Load has already unset TL_ASSETS by now, so this reload does not look in the folder just
  // removed. Without it, teams read from the test folder would stay in place for later tests.
  ~LevelLibraryTest() override {
    fs::remove_all(assets);
    Teams::Load();  // back to the real teams
  }
  // The temporary stream closes at the end of its statement, so the catalogue is fully on disk
  // before the library reads it. TL_ASSETS points at the test folder only during the load; levels
  // are instantiated after it is unset.
  LevelLibrary Load(const std::string& catalogue) {
    std::ofstream(assets / "catalogue.json") << catalogue;
    setenv("TL_ASSETS", assets.c_str(), 1);
    LevelLibrary library = LevelLibrary::Load("catalogue.json", Steering{});
    unsetenv("TL_ASSETS");
    return library;
  }
  /// The reason of the stand-in that `entry` builds, or "" for a real level.
  std::string UnplayableReason(const Tarnkit::LevelSettings::SubLevel& entry) {
    if (!entry.level) return "(no template)";
    engine::GameObject* go = engine::Instantiate(*entry.level, nullptr);
    EXPECT_NE(go->GetComponent<Tarnkit::Level>(), nullptr) << "the level manager takes it as a level";
    auto* unplayable = go->GetComponent<Tarnkit::UnplayableLevel>();
    // The reason is copied into a string here because the component holding it goes away with the
    // object destroyed below.
    const std::string reason = unplayable ? unplayable->reason : "";
    EXPECT_TRUE(!unplayable || unplayable->nextButton) << "the player has a way on";
    engine::DestroyImmediate(go);
    return reason;
  }
};

TEST_F(LevelLibraryTest, AnUnreadableFileOrEntryKeepsItsPlaceAndSaysWhy) {
  LevelLibrary library = Load(R"({"simpleLevels": [{"level": "a.json"}, {"level": "broken.json"},
      {"level": "a.json", "type": "Epic"}, {"level": "missing.json"}, {"level": "c.json"}]})");
  auto& levels = library.settings().simpleLevels;
  // Stops the test on a wrong count, since the lines below index up to levels[4].
  ASSERT_EQ(levels.size(), 5u) << "every place kept";
  EXPECT_EQ(UnplayableReason(levels[0]), "");
  EXPECT_NE(UnplayableReason(levels[1]).find("broken.json: not valid JSON"), std::string::npos);
  // This entry names the good a.json, so only its type can be at fault. The index counts from
  // zero: simpleLevels[2] is the third entry.
  EXPECT_NE(UnplayableReason(levels[2]).find("simpleLevels[2].type"), std::string::npos);
  EXPECT_NE(UnplayableReason(levels[3]).find("missing.json"), std::string::npos);
  EXPECT_EQ(UnplayableReason(levels[4]), "");
  ASSERT_NE(library.FileOf(levels[4].level), nullptr);
  // Three of the five entries fail. Were they dropped, c.json would move from index 4 to index 1
  // and play as level 2.
  EXPECT_NE(library.FileOf(levels[4].level)->file.find("c.json"), std::string::npos) << "level 5 plays c.json";
  std::string said;
  // Joined into one text so the checks depend neither on the order of the messages nor on how many
  // there are.
  for (const std::string& m : library.messages()) said += m + "\n";
  EXPECT_NE(said.find("broken.json"), std::string::npos) << said;
  EXPECT_NE(said.find("simpleLevels[2].type"), std::string::npos) << said;
}

TEST_F(LevelLibraryTest, AWorldWhoseFilesAllFailKeepsEveryStep) {
  LevelLibrary library = Load(R"({"levelProgressionTypeOnGameplay": "Step", "worldLevels": [
      {"subLevels": [{"level": "broken.json"}, {"level": "sizeless.json"}, {"level": "missing.json"}]},
      {"subLevels": [{"level": "w2.json"}]}]})");
  Tarnkit::LevelSettings& s = library.settings();
  ASSERT_TRUE(s.CheckHasLevels()) << "the first world still has steps to show";
  ASSERT_EQ(s.worldLevels.size(), 2u);
  ASSERT_EQ(s.worldLevels[0].subLevels.size(), 3u);
  for (const auto& step : s.worldLevels[0].subLevels) EXPECT_NE(UnplayableReason(step), "");
  ASSERT_EQ(s.worldLevels[1].subLevels.size(), 1u);
  EXPECT_EQ(UnplayableReason(s.worldLevels[1].subLevels[0]), "") << "world 2 plays as it should";
}

// The game loads its levels before the text table starts: what the player reads follows the
// language in use when it is shown, not the one at load.
TEST_F(LevelLibraryTest, TheMessagesAreWordedInTheLanguageInUseWhenShown) {
  LevelLibrary library = Load(R"({"simpleLevels": [{"level": "broken.json"}]})");
  ASSERT_EQ(library.messages().size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // prefix.
  EXPECT_EQ(library.messages()[0].rfind("A level cannot be played and keeps its place: ", 0), 0u) << library.messages()[0];
  SetLanguageOverride("fr");
  StartTexts();
  // The same library is asked again with no reload, so French here means the wording is chosen
  // when messages() is called. The text is kept before the override is cleared, so the checks
  // below run with the language already put back.
  const std::string shown = library.messages()[0];
  SetLanguageOverride("");
  EXPECT_EQ(shown.rfind("Un niveau injouable garde sa place : ", 0), 0u) << shown;
  EXPECT_NE(shown.find("broken.json: not valid JSON"), std::string::npos) << "with the file's detail: " << shown;
}

}  // namespace
}  // namespace content
