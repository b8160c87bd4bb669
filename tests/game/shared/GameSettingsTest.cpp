// The game settings asset: every field by name, the shipped files, and refusals that name
// the file and the field while the defaults stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/shared/GameSettings.h"
#include "game/shared/JsonAsset.h"
#include "tests/support/TempPath.h"

using Tarnkit::eTutoOnScreen;
using Tarnkit::GameSettings;

namespace {

// The one list of expected defaults, shared by the empty-object, failed-load and shipped-asset
// tests. The checks are non-fatal, so a single run reports each field that differs; a new setting
// needs its line here.
void ExpectDefaults(const GameSettings& s) {
  EXPECT_FALSE(s.showVirtualStick);
  EXPECT_EQ(s.tutoOnStartScreen, eTutoOnScreen::None);
  EXPECT_FALSE(s.disableTapToPlayText);
  EXPECT_FALSE(s.forceFpsCamera);
  EXPECT_FALSE(s.showTikTokUI);
  EXPECT_FALSE(s.neutralCommentInContinue);
}

}  // namespace

TEST(GameSettings, ReadsEveryFieldByItsName) {
  // Each value here is the opposite of its default or, for the tutorial, not None, so a field the
  // parser skipped would show up as a failure below.
  const GameSettings s = GameSettings::Parse(
      R"({"showVirtualStick": true, "tutoOnStartScreen": "TapHold", "disableTapToPlayText": true,
          "forceFpsCamera": true, "showTikTokUI": true, "neutralCommentInContinue": true})",
      "gs.json");
  EXPECT_TRUE(s.showVirtualStick);
  EXPECT_EQ(s.tutoOnStartScreen, eTutoOnScreen::TapHold);
  EXPECT_TRUE(s.disableTapToPlayText);
  EXPECT_TRUE(s.forceFpsCamera);
  EXPECT_TRUE(s.showTikTokUI);
  EXPECT_TRUE(s.neutralCommentInContinue);
  // An object with no fields is valid: a setting that is left out keeps its default instead of
  // being refused.
  ExpectDefaults(GameSettings::Parse("{}", "empty.json"));
}

TEST(GameSettings, EveryTutorialNameReadsAsItsValue) {
  // The number column pins the enum's numeric values separately from its names. Reordering the
  // enumerators would still satisfy the comparison with value, but not the one with number.
  const struct {
    const char* name;
    eTutoOnScreen value;
    int number;
  } cases[] = {{"None", eTutoOnScreen::None, 0},
               {"TapSwerve", eTutoOnScreen::TapSwerve, 1},
               {"TapHold", eTutoOnScreen::TapHold, 2},
               {"TapSlide", eTutoOnScreen::TapSlide, 3},
               {"VirtualStickTuto", eTutoOnScreen::VirtualStickTuto, 4}};
  for (const auto& c : cases) {
    const GameSettings s =
        GameSettings::Parse(std::string(R"({"tutoOnStartScreen": ")") + c.name + "\"}", "gs.json");
    EXPECT_EQ(s.tutoOnStartScreen, c.value) << c.name;
    EXPECT_EQ(static_cast<int>(s.tutoOnStartScreen), c.number) << c.name;
    // TutoName must be the exact reverse of the parser's mapping. EXPECT_STREQ compares the
    // characters, where EXPECT_EQ would compare two pointers.
    EXPECT_STREQ(GameSettings::TutoName(c.value), c.name);
  }
}

TEST(GameSettings, RefusesNamingTheFileAndTheField) {
  // No value is coerced: 1 is not a bool, null does not count as a missing field, and 4 is refused
  // although it is the number of VirtualStickTuto. A misspelt key is an error too, so a typing
  // slip cannot silently leave a default in force.
  const struct {
    const char* json;
    const char* field;
  } cases[] = {
      {R"({"showVirtualStick": "yes"})", "showVirtualStick"},
      {R"({"showVirtualStick": 1})", "showVirtualStick"},
      {R"({"forceFpsCamera": null})", "forceFpsCamera"},
      {R"({"tutoOnStartScreen": "Swipe"})", "tutoOnStartScreen"},
      {R"({"tutoOnStartScreen": "virtualsticktuto"})", "tutoOnStartScreen"},  // names are exact
      {R"({"tutoOnStartScreen": 4})", "tutoOnStartScreen"},
      {R"({"showVirtualStik": true})", "showVirtualStik"},
  };
  for (const auto& c : cases) {
    try {
      GameSettings::Parse(c.json, "settings.json");
      // Reached only when Parse returns without throwing. It records the failure and lets the loop
      // go on to the remaining cases.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const AssetError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("settings.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
  }
}

TEST(GameSettings, AnOddUnknownFieldIsNamedByAShortEscapedExcerpt) {
  // A NUL in a key once cut the message short; a long key made it as long as the file.
  const struct {
    std::string json;
    std::string named;
  } cases[] = {
      {R"({"showVirtual\u0000Stick": true})", R"("showVirtual\u0000Stick")"},
      {R"({"tab\there": true})", R"("tab\there")"},
      {"{\"" + std::string(5000, 'x') + "\": true}", "\"" + std::string(40, 'x') + "...\""},
  };
  for (const auto& c : cases) {
    try {
      GameSettings::Parse(c.json, "settings.json");
      ADD_FAILURE() << "accepted " << c.json.substr(0, 60);
    } catch (const AssetError& e) {
      EXPECT_EQ(std::string(e.what()), "settings.json: " + c.named + ": not a field of the game settings");
    }
  }
}

TEST(GameSettings, ABadOrMissingFileLeavesTheDefaultsStanding) {
  const auto dir = test_support::UniqueTempPath("tl_game_settings");
  std::filesystem::create_directories(dir);
  const std::string bad = (dir / "bad.json").string();
  {
    // The inner block closes the stream, so the text is in the file before LoadOrDefaults opens
    // it.
    std::ofstream out(bad);
    out << R"({"showVirtualStick": true, "tutoOnStartScreen": "Joystick"})";
  }
  std::string error;
  // The file sets showVirtualStick to a valid true ahead of the bad tutorial name. Finding it
  // false here shows that one bad field discards the whole file, not just that field.
  ExpectDefaults(GameSettings::LoadOrDefaults(bad, &error));
  EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("tutoOnStartScreen"), std::string::npos) << error;

  // The same error string is passed again, still holding the message about bad.json, so this also
  // checks that a new failure puts its own message there.
  ExpectDefaults(GameSettings::LoadOrDefaults((dir / "none.json").string(), &error));
  EXPECT_NE(error.find("none.json"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

TEST(GameSettings, TheShippedAssetsRead) {
  std::string error;
  // The swipe game shows its swipe tutorial on the start screen; the rest is at the defaults.
  GameSettings shipped = GameSettings::LoadOrDefaults(std::string(TL_SOURCE_DIR) + "/assets/game_settings.json", &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(shipped.tutoOnStartScreen, eTutoOnScreen::TapSwerve);
  // The one field that differs from the defaults is checked first and then put back, so that
  // ExpectDefaults can cover all the others.
  shipped.tutoOnStartScreen = eTutoOnScreen::None;
  ExpectDefaults(shipped);
  const GameSettings stick =
      GameSettings::LoadOrDefaults(std::string(TL_SOURCE_DIR) + "/assets/game_settings_stick.json", &error);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(stick.showVirtualStick);
  EXPECT_EQ(stick.tutoOnStartScreen, eTutoOnScreen::VirtualStickTuto);
}
