// A headless run plays the same game whether it draws or not: the bot's level lines, the
// flow's state and window lines and the saved files are the same without drawing, with
// --draw and with a screenshot.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempPath.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  std::vector<std::string> lines;             // level, state and window lines, in order
  std::map<std::string, std::string> saved;   // file name -> contents
  bool screenshotWritten = false;
};

std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Outcome Play(const std::string& extra, const fs::path& dir) {
  fs::create_directories(dir / "data");
  const std::string command = std::string("cd '") + dir.string() + "' && '" + TL_GAME_BINARY +
                              "' --headless --autoplay --levels 3 --seed 7 --data-dir data " + extra + " 2>&1";
  Outcome run;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return run;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, out)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.rfind("level ", 0) == 0 || line.rfind("state: ", 0) == 0 || line.rfind("window: ", 0) == 0) {
      run.lines.push_back(line);
    }
  }
  EXPECT_EQ(pclose(out), 0) << command;
  for (const auto& e : fs::directory_iterator(dir / "data")) run.saved[e.path().filename().string()] = Contents(e.path());
  run.screenshotWritten = fs::exists(dir / "shot.png");
  return run;
}

TEST(HeadlessDrawing, DrawingOrNotPlaysTheSameGame) {
  const fs::path root = test_support::UniqueTempPath("headless-drawing");
  fs::remove_all(root);
  const Outcome plain = Play("", root / "plain");
  ASSERT_EQ(std::count_if(plain.lines.begin(), plain.lines.end(),
                          [](const std::string& l) { return l.rfind("level ", 0) == 0; }),
            3);
  ASSERT_FALSE(plain.saved.empty());
  EXPECT_FALSE(plain.screenshotWritten);

  struct Case {
    const char* name;
    const char* options;
  };
  for (const Case& c : {Case{"--draw", "--draw"}, Case{"a screenshot", "--screenshot shot.png"}}) {
    SCOPED_TRACE(c.name);
    const Outcome drawn = Play(c.options, root / c.name);
    EXPECT_EQ(drawn.lines, plain.lines);
    EXPECT_EQ(drawn.saved, plain.saved);
  }
  EXPECT_TRUE(fs::exists(root / "a screenshot" / "shot.png"));
  fs::remove_all(root);
}

}  // namespace
}  // namespace app
