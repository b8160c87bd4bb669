// The arena camera's cost per frame in a scene of 5,000 objects: frames with the camera
// against the same frames without it. The camera frames a level once and then only checks
// that the level and the screen are the same, so the ratio stays near 1 however big the
// scene is (a search of the scene for the level's bounds every frame made it grow with it).
#include <benchmark/benchmark.h>

#include "bench/support/TimesReporter.h"
#include "content/ArenaCamera.h"
#include "content/LevelBounds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"

namespace {

constexpr int kObjects = 5000;
constexpr float kFrame = 1.0f / 60.0f;

// `kObjects` objects made before the level manager (as the scene's UI and scenery are), each
// with a component that has no per-frame step, then a level manager whose container holds
// the level.
struct Level {
  engine::Engine engine;
  explicit Level(bool withCamera) {
    engine::BuildScope scope(engine);
    engine::GameObject* scenery = engine::GameObject::Create("Scenery");
    for (int i = 0; i < kObjects; ++i) {
      engine::GameObject::Create("Part", scenery->transform())->AddComponent<Tarnkit::Level>();
    }
    engine::GameObject* managerObject = engine::GameObject::Create("LevelManager");
    engine::GameObject* container = engine::GameObject::Create("GameContainer", managerObject->transform());
    auto* manager = managerObject->AddComponent<Tarnkit::LevelManager>();
    manager->gameContainer = container->transform();
    engine::GameObject* level = engine::GameObject::Create("Level", container->transform());
    level->AddComponent<Tarnkit::Level>();
    level->AddComponent<content::LevelBounds>()->halfExtent = {13.75f, 21.25f};
    if (withCamera) engine::GameObject::Create("CameraRig")->AddComponent<content::ArenaCamera>();
  }
};

void Frames(benchmark::State& state, bool withCamera) {
  Level level(withCamera);
  level.engine.Tick(kFrame);  // the first frame frames the level
  for (auto _ : state) level.engine.Tick(kFrame);
}
void BM_FrameWithArenaCamera(benchmark::State& state) { Frames(state, true); }
void BM_FrameWithoutArenaCamera(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_FrameWithArenaCamera);
BENCHMARK(BM_FrameWithoutArenaCamera);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("frame with the arena camera vs without, 5000-object scene", "BM_FrameWithArenaCamera",
                      "BM_FrameWithoutArenaCamera", 2);
  benchmark::Shutdown();
  return 0;
}
