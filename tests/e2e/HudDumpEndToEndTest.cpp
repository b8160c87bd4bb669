// The game itself, run headless on the worlds catalogue with a saved game in world 2, asked
// for its scene dump once play has started: the HUD's step track must be what the player
// sees, and the dump must keep its keys.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/shared/SaveContainer.h"
#include "tests/support/TempPath.h"

extern char** environ;

namespace {

using nlohmann::json;

// Runs the game with `args`; its exit status (-1 when it could not start or was killed).
int RunGame(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = TL_APP_BINARY;
  argv.push_back(program.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Under the sanitizer build the GL driver's own allocations at exit read as leaks and
  // would fail the run; our code's leaks are the in-process tests' business.
  std::vector<std::string> env;
  std::string asan = "ASAN_OPTIONS=detect_leaks=0";
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    if (var.rfind("ASAN_OPTIONS=", 0) == 0) {
      asan = var + ":detect_leaks=0";
    } else {
      env.push_back(var);
    }
  }
  env.push_back(asan);
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct Dump {
  std::vector<json> lines;
  std::map<std::string, json> byPath;
  const json& At(const std::string& path) const {
    static const json kMissing = json::object();
    auto it = byPath.find(path);
    return it == byPath.end() ? kMissing : it->second;
  }
};

Dump ReadDump(const std::filesystem::path& file) {
  Dump d;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) {
      ADD_FAILURE() << "not JSON: " << line;
      continue;
    }
    d.byPath.emplace(j.value("path", ""), j);
    d.lines.push_back(std::move(j));
  }
  return d;
}

bool Overlap(const json& a, const json& b) {
  const float ax = a[0], ay = a[1], aw = a[2], ah = a[3];
  const float bx = b[0], by = b[1], bw = b[2], bh = b[3];
  return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

TEST(HudDumpEndToEnd, AWorldLevelsHudShowsItsStepTrack) {
  const std::filesystem::path dir = test_support::UniqueTempPath("tl_e2e_hud_dump");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Level 8 of worlds of four, five and five steps: world 2, its fourth step (its bonus level).
  Tarnkit::SaveContainer save;
  save.progression.level = 8;
  std::string error;
  ASSERT_TRUE(save.Save((dir / "Save.s").string(), &error)) << error;
  const std::filesystem::path dumpFile = dir / "scene.jsonl";
  ASSERT_EQ(RunGame({"--headless", "--catalogue", "catalogue_worlds.json", "--show", "play", "--frames", "200",
                     "--data-dir", dir.string(), "--dump-scene", dumpFile.string()}),
            0);
  const Dump dump = ReadDump(dumpFile);
  ASSERT_GT(dump.lines.size(), 50u);

  for (const json& line : dump.lines) {
    for (const char* key : {"path", "active", "layer", "position", "scale"}) {
      EXPECT_TRUE(line.contains(key)) << key << " missing in " << line.dump();
    }
  }
  EXPECT_FLOAT_EQ(dump.At("HUD").value("alpha", -1.0f), 1.0f) << "the HUD opened when play started";
  EXPECT_EQ(dump.At("HUD/ProgressionBar")["active"], false);
  ASSERT_EQ(dump.At("HUD/ProgressionSteps")["active"], true);
  EXPECT_EQ(dump.At("HUD/ProgressionSteps/WorldBadge/WorldText")["text"], "WORLD 2") << "text 74 of the table";
  EXPECT_EQ(dump.At("HUD/ProgressionSteps/CurrentWorld")["sprite"], "world2");
  EXPECT_EQ(dump.At("HUD/ProgressionSteps/NextWorld")["sprite"], "world3");

  const struct {
    bool current, complete, boss, bonus;
  } pins[] = {{false, true, false, false},
              {false, true, false, false},
              {false, true, false, false},
              {true, false, false, true},
              {false, false, true, false}};
  for (int i = 0; i < 5; ++i) {
    const std::string pin = "HUD/ProgressionSteps/Pins/Step" + std::to_string(i + 1);
    EXPECT_EQ(dump.At(pin)["active"], true) << pin;
    EXPECT_EQ(dump.At(pin + "/Current")["active"], pins[i].current) << pin;
    EXPECT_EQ(dump.At(pin + "/Complete")["active"], pins[i].complete) << pin;
    EXPECT_EQ(dump.At(pin + "/BossPin")["active"], pins[i].boss) << pin;
    EXPECT_EQ(dump.At(pin + "/BonusPin")["active"], pins[i].bonus) << pin;
  }
  // 70 canvas units per step; at 960 pixels high a canvas unit is half a pixel.
  const json& line = dump.At("HUD/ProgressionSteps/Line");
  ASSERT_TRUE(line.contains("rect"));
  EXPECT_NEAR(line["rect"][2].get<float>(), 175.0f, 0.5f);

  // Clear of the coin box and of the pause and restart buttons.
  const json& track = dump.At("HUD/ProgressionSteps")["rect"];
  int others = 0;
  for (const json& l : dump.lines) {
    const std::string path = l["path"];
    const bool box = path.ends_with("/Coins") || path.ends_with("/PauseButton") || path.ends_with("/RestartButton");
    if (!box || !l["active"].get<bool>() || !l.contains("rect")) continue;
    ++others;
    EXPECT_FALSE(Overlap(track, l["rect"])) << path;
  }
  EXPECT_EQ(others, 3);
  std::filesystem::remove_all(dir);
}

}  // namespace
