// The headless game as the runner plays it: the splash, the menu, the bot throwing the
// player's group through the catalogue's first twelve levels, the result windows, nothing
// drawn. The baseline steps the same twelve levels (walls, groups, loose tiles as
// colliders, the player's group thrown again whenever it rests) with physics alone, for as
// many frames in all as the game ran. Prints the game's cost over the physics' and how
// much faster than real time the game runs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/LevelReporter.h"
#include "content/ArenaPieces.h"
#include "content/Assets.h"
#include "content/GameplayScene.h"
#include "content/Layers.h"
#include "content/SplashScene.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/platform/Application.h"
#include "engine/platform/Random.h"
#include "framework/Verbose.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/levels/CatalogueFile.h"
#include "game/levels/LevelFile.h"
#include "game/levels/SaveManager.h"
#include "bench/support/TimesReporter.h"

namespace {

constexpr int kLevels = 12;
constexpr float kFrame = 1.0f / 60.0f;
constexpr long kFrameLimit = 60L * 60 * 30;  // as the runner's

long gGameFrames = 0;

// One bot run of twelve levels from a fresh data directory; returns its frames.
long PlayTwelveLevels() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tl-bench-game-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  engine::Application::SetDataDirectory(dir.string());
  Tarnkit::SaveManager::ResetStatics();
  PlayerTileGroup::_canMove = false;
  PlayerTileGroup::_moving = false;
  engine::Input::Reset();
  // Each round plays the game a fresh process plays: the random sequence starts over.
  engine::Random::InitState(engine::Random::kDefaultSeed);
  Framework::Verbose::SetEnabled(false);
  long frame = 0;
  {
    engine::Engine engine;
    engine.GetSubsystem<engine::InputSystem>();
    content::ConfigureGame(content::GameConfig{});
    content::RegisterScenes(engine);
    engine::GameObject* runner = engine::GameObject::Create("AppRunner");
    engine.DontDestroyOnLoad(runner);
    auto* reporter = runner->AddComponent<app::LevelReporter>();
    reporter->levelsToPlay = kLevels;
    runner->AddComponent<app::AutoplayBot>();
    content::Boot(engine);
    for (; frame < kFrameLimit && !reporter->done(); ++frame) engine.Tick(kFrame);
    if (reporter->levelsFinished < kLevels) std::fprintf(stderr, "the bot finished only %d levels\n", reporter->levelsFinished);
  }
  engine::Application::SetDataDirectory("");
  std::filesystem::remove_all(dir);
  return frame;
}

// One level's colliders and the player's group, with physics only.
struct PhysicsLevel {
  engine::Engine engine;
  engine::Rigidbody* body = nullptr;
  int throws = 0;

  static void Box(engine::Transform* parent, glm::vec3 at) {
    engine::GameObject* go = engine::GameObject::Create("Tile", parent);
    go->SetLayer(content::Layers::kTiles);
    go->transform()->SetLocalPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize({content::ArenaLook::kTileSize, content::ArenaLook::kTileHeight,
                                                      content::ArenaLook::kTileSize});
  }
  explicit PhysicsLevel(const Tarnkit::LevelFile& level) {
    content::Layers::ConfigureCollisionMatrix();
    engine::BuildScope scope(engine);
    engine::GameObject* root = engine::GameObject::Create("Level");
    content::BuildArenaWalls(root->transform(), level.HalfExtent());
    for (size_t g = 0; g < level.groups.size(); ++g) {
      const auto& entry = level.groups[g];
      const glm::vec3 origin = level.CellToWorld(entry.tiles.front().cell);
      engine::GameObject* group = engine::GameObject::Create("Group", root->transform());
      group->SetLayer(content::Layers::kTiles);
      group->transform()->SetPosition(origin);
      auto* rb = group->AddComponent<engine::Rigidbody>();
      rb->SetMass(1.0f);
      rb->SetDrag(1.2f);
      rb->SetAngularDrag(5.0f);
      rb->SetUseGravity(false);
      rb->SetConstraints(engine::FreezePositionY | engine::FreezeRotation);
      for (const auto& t : entry.tiles) Box(group->transform(), level.CellToWorld(t.cell) - origin);
      if (g == 0) body = rb;
    }
    for (const auto& t : level.tiles) Box(root->transform(), level.CellToWorld(t.cell));
  }
  // Thrown round the four ways whenever it rests, as the bot throws it from wall to wall.
  void Rethrow() {
    if (!body || glm::length(body->velocity()) >= 1.0f) return;
    static const glm::vec3 kAxes[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    body->SetVelocity(glm::vec3(0.0f));
    body->AddForce(kAxes[throws++ % 4] * 30.0f, engine::ForceMode::Impulse);
  }
};

std::vector<Tarnkit::LevelFile>& Levels() {
  static std::vector<Tarnkit::LevelFile> levels = [] {
    content::Teams::Load();
    const auto catalogue = Tarnkit::CatalogueFile::Load(content::AssetPath("catalogue.json"));
    std::vector<Tarnkit::LevelFile> out;
    for (int i = 0; i < kLevels && !catalogue.simpleLevels.empty(); ++i) {
      const auto& e = catalogue.simpleLevels[static_cast<size_t>(i) % catalogue.simpleLevels.size()];
      out.push_back(Tarnkit::LevelFile::Load(content::AssetPath("levels/" + e.levelFile), content::Teams::Names()));
    }
    return out;
  }();
  return levels;
}

// The same levels for as many frames as the game ran, shared out evenly; builds untimed.
double StepLevelsWithPhysics(long frames) {
  double seconds = 0.0;
  const auto& levels = Levels();
  for (size_t i = 0; i < levels.size(); ++i) {
    const long share = frames / static_cast<long>(levels.size()) + (static_cast<long>(i) < frames % static_cast<long>(levels.size()) ? 1 : 0);
    auto level = std::make_unique<PhysicsLevel>(levels[i]);
    const auto start = std::chrono::steady_clock::now();
    for (long f = 0; f < share; ++f) {
      level->Rethrow();
      level->engine.Tick(kFrame);
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return seconds;
}

void BM_Game(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    gGameFrames = PlayTwelveLevels();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["frames"] = static_cast<double>(gGameFrames);
}

void BM_PhysicsOnly(benchmark::State& state) {
  if (gGameFrames == 0) gGameFrames = PlayTwelveLevels();
  for (auto _ : state) state.SetIterationTime(StepLevelsWithPhysics(gGameFrames));
}

}  // namespace

int main(int argc, char** argv) {
  // In turns, so that a busy moment of the shared machine falls on both alike.
  constexpr int kRounds = 5;
  for (int round = 0; round < kRounds; ++round) {
    benchmark::RegisterBenchmark("BM_Game", BM_Game)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    benchmark::RegisterBenchmark("BM_PhysicsOnly", BM_PhysicsOnly)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintRatio("game/physics-only", "BM_Game", "BM_PhysicsOnly");
  reporter.PrintSpeed("simulated/real-time", "BM_Game", static_cast<double>(gGameFrames) * kFrame, 0);
  return 0;
}
