// Proof that the shipped levels play as designed: the bot wins every level of both
// catalogues, and a naive player who attacks the nearest enemy at once loses at least a
// third of the levels with a fight, so they cannot be won without thinking. Each run
// prints a table for the level designers. Headless on the virtual clock, nothing drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/LevelReporter.h"
#include "content/GameplayScene.h"
#include "content/LevelLibrary.h"
#include "content/SplashScene.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/SaveManager.h"
#include "tests/e2e/FlowDriver.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;
using Strategy = app::AutoplayBot::Strategy;

// A level's place in its catalogue and what one player made of it.
struct Row {
  int number = 0;
  std::string file;
  bool hasFight = false;
  bool ended = false;  // won or lost before the time ran out
  bool won = false;
  long long frames = 0;
  int captures = 0;
  int fightsWon = 0;
  int fightsLost = 0;
  int throws = 0;
};

// A competent player needs a minute at most; whoever is still at it after three has stalled.
constexpr int kFrameLimit = 60 * 180;
// What a person adds to the bot's time per throw: reading the board and making the swipe.
constexpr double kPlayerSecondsPerThrow = 1.2;

// The catalogue's levels in play order, with whether each holds an enemy tile; a level that
// does not load fails the test here.
std::vector<Row> CatalogueRows(const std::string& catalogue) {
  content::LevelLibrary library = content::LevelLibrary::Load(catalogue, content::Steering{});
  for (const std::string& m : library.messages()) ADD_FAILURE() << m;
  const Tarnkit::LevelSettings& settings = library.settings();
  std::vector<const Tarnkit::LevelSettings::SubLevel*> entries;
  for (const auto& e : settings.simpleLevels) entries.push_back(&e);
  if (!settings.worldLevels.empty()) {
    entries.clear();
    for (const auto& world : settings.worldLevels) {
      for (const auto& e : world.subLevels) entries.push_back(&e);
    }
  }
  std::vector<Row> rows;
  for (const auto* e : entries) {
    Row r;
    r.number = static_cast<int>(rows.size()) + 1;
    if (const Tarnkit::LevelFile* file = library.FileOf(e->level)) {
      r.file = fs::path(file->file).filename().string();
      for (const auto& t : file->tiles) r.hasFight = r.hasFight || t.team == "enemy";
    }
    rows.push_back(r);
  }
  return rows;
}

class LevelProof : public ::testing::TestWithParam<std::tuple<std::string, Strategy>> {
 protected:
  void TearDown() override {
    engine::Application::SetDataDirectory("");
    content::ConfigureGame(content::GameConfig{});
  }

  // One level of `catalogue` from a fresh process whose save says `level` is next, played to
  // its end.
  Row Play(Row row, const std::string& catalogue, Strategy strategy) {
    const fs::path dir = test_support::UniqueTempPath("tl_level_proof");
    e2e::StartFresh(dir);
    // A fresh process is configured with the plain catalogue; this run plays `catalogue`.
    content::GameConfig config;
    config.catalogue = catalogue;
    content::ConfigureGame(config);
    fs::create_directories(dir);
    engine::PlayerPrefs::Reload();
    // The same run every time: the bot's odd random throw depends on nothing before it.
    // TL_PROOF_SEED tries other runs.
    const char* seed = std::getenv("TL_PROOF_SEED");
    engine::Random::InitState(static_cast<unsigned int>(row.number + (seed ? std::atoi(seed) * 1000 : 0)));
    Tarnkit::SaveContainer record;
    record.isFirstLaunch = false;
    record.progression.level = row.number;
    EXPECT_TRUE(record.Save(Tarnkit::SaveManager::SavePath()));
    {
      engine::Engine game;
      game.GetSubsystem<engine::InputSystem>();
      content::RegisterScenes(game);
      content::Boot(game);
      engine::GameObject* runner = engine::GameObject::Create("AppRunner");
      game.DontDestroyOnLoad(runner);
      auto* reporter = runner->AddComponent<app::LevelReporter>();
      reporter->levelsToPlay = 1;
      auto* bot = runner->AddComponent<app::AutoplayBot>();
      bot->strategy = strategy;
      bool seen = false;
      for (int i = 0; i < kFrameLimit && !reporter->done(); ++i) {
        e2e::Frame(game);
        const Tarnkit::LevelManager* lm = Tarnkit::LevelManager::Instance;
        if (!lm) continue;
        const auto& s = lm->stats();
        row.frames = s.frames();
        row.captures = s.tilesCaptured;
        row.fightsWon = s.fightsWon;
        row.fightsLost = s.fightsLost;
        row.ended = s.ended();
        row.won = s.won && !s.skipped;
        if (!s.ended()) row.throws = bot->throws();
        seen = true;
      }
      EXPECT_TRUE(seen) << "level " << row.number << " never started";
    }
    engine::Application::SetDataDirectory("");
    fs::remove_all(dir);
    return row;
  }
};

const char* StrategyName(Strategy s) { return s == Strategy::Planned ? "bot" : "naive player"; }

void PrintTable(const std::string& catalogue, Strategy strategy, const std::vector<Row>& rows) {
  std::printf("\n%s, played by the %s\n", catalogue.c_str(), StrategyName(strategy));
  // "player s": the bot's time plus a person's reading and swiping for each of its throws.
  std::printf("%-6s %-18s %-6s %8s %7s %7s %9s %6s %6s %9s\n", "level", "file", "result", "frames", "seconds", "throws",
              "captures", "fights", "lost", "player s");
  for (const Row& r : rows) {
    const char* result = !r.ended ? "stuck" : r.won ? "won" : "lost";
    std::printf("%-6d %-18s %-6s %8lld %7.1f %7d %9d %6d %6d %9.1f\n", r.number, r.file.c_str(), result, r.frames,
                r.frames / 60.0, r.throws, r.captures, r.fightsWon + r.fightsLost, r.fightsLost,
                r.frames / 60.0 + r.throws * kPlayerSecondsPerThrow);
  }
  std::fflush(stdout);
}

TEST_P(LevelProof, EveryLevelOfTheCatalogue) {
  const auto [catalogue, strategy] = GetParam();
  content::GameConfig config;
  config.catalogue = catalogue;
  content::ConfigureGame(config);
  std::vector<Row> rows = CatalogueRows(catalogue);
  ASSERT_FALSE(rows.empty());
  for (Row& r : rows) r = Play(r, catalogue, strategy);
  PrintTable(catalogue, strategy, rows);

  if (strategy == Strategy::Planned) {
    for (const Row& r : rows) {
      EXPECT_TRUE(r.won) << "level " << r.number << " (" << r.file << ") not won by the bot";
    }
    return;
  }
  int fightLevels = 0;
  int lost = 0;
  for (const Row& r : rows) {
    if (!r.hasFight) continue;
    ++fightLevels;
    if (r.ended && !r.won) ++lost;
  }
  ASSERT_GT(fightLevels, 0);
  EXPECT_GE(3 * lost, fightLevels) << "the naive player lost only " << lost << " of " << fightLevels
                                   << " levels with a fight: too many are won without thinking";
}

INSTANTIATE_TEST_SUITE_P(Catalogues, LevelProof,
                         ::testing::Combine(::testing::Values(std::string("catalogue.json"),
                                                              std::string("catalogue_worlds.json")),
                                            ::testing::Values(Strategy::Planned, Strategy::NearestEnemyFirst)),
                         [](const auto& info) {
                           const std::string c = std::get<0>(info.param) == "catalogue.json" ? "Plain" : "Worlds";
                           return c + (std::get<1>(info.param) == Strategy::Planned ? "WonByTheBot" : "LostByANaivePlayer");
                         });

}  // namespace
