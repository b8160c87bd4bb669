// teams.json from outside: a colour outside 0 to 1, a number no double holds or nesting past
// any use is refused with a message naming the file and the field; the shipped file loads.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "content/Assets.h"
#include "game/shared/JsonAsset.h"
#include "tests/support/TempPath.h"

namespace content {
namespace {

namespace fs = std::filesystem;

std::string LoadError(const std::string& teamsJson) {
  const fs::path assets = test_support::UniqueTempPath("tl_teams_assets");
  fs::create_directories(assets);
  std::ofstream(assets / "teams.json") << teamsJson;
  setenv("TL_ASSETS", assets.c_str(), 1);
  std::string error = "(loaded)";
  try {
    Teams::Load();
  } catch (const AssetError& e) {
    error = e.what();
  }
  unsetenv("TL_ASSETS");
  fs::remove_all(assets);
  Teams::Load();  // back to the real teams
  return error;
}

TEST(Teams, ColoursOutsideZeroToOneAndBrokenNumbersAreRefused) {
  auto teams = [](const std::string& allyColour) {
    return R"({"teams": [{"name": "ally", "ID": 1, "color": )" + allyColour + R"(, "healthLayer": 8},
        {"name": "enemy", "ID": 2, "color": [1, 0, 0, 1], "healthLayer": 9},
        {"name": "neutral", "ID": 0, "color": [0.5, 0.5, 0.5, 1], "healthLayer": 10}]})";
  };
  EXPECT_EQ(LoadError(teams("[0.2, 0.55, 0.95, 1.0]")), "(loaded)");
  const std::pair<std::string, const char*> cases[] = {
      {"[1.5, 0, 0, 1]", "teams[0].color[0]: expected a number from 0 to 1, found 1.5"},
      {"[0, -0.1, 0, 1]", "teams[0].color[1]: expected a number from 0 to 1"},
      {"[0, 0, 1e300, 1]", "teams[0].color[2]: expected a number from 0 to 1"},
      {"[0, 0, 0, 1e400]", "teams.json: not valid JSON"},
      {std::string(50000, '[') + std::string(50000, ']'), "nested deeper than"},
  };
  for (const auto& [colour, message] : cases) {
    const std::string error = LoadError(teams(colour));
    EXPECT_NE(error.find(message), std::string::npos) << colour.substr(0, 40) << " gave \"" << error.substr(0, 300) << "\"";
    EXPECT_LT(error.size(), 400u);
  }
  EXPECT_NE(LoadError("[]").find("teams.json: top level: expected an object"), std::string::npos);
}

}  // namespace
}  // namespace content
