// A 2,500-tile arena: one group of 50 tiles thrown again and again through 2,450 loose
// tiles, captures included, stepped headless for 600 frames. The baseline is the same
// scene of colliders and one body with only the physics step and a bare capture (the
// touched collider is re-parented into the group), so the ratio is what the game's own
// behaviours (tiles, labels, tweens, routines, the level manager) add to the physics.
//
// The game's arena also runs at 1,000 and 10,000 tiles: a strip of 19 rows, 50 or 500
// columns wide, with a group of 5 rows a fifth as wide, so the group crosses the same share
// of the tiles in both; a cost linear in the tiles makes the ratio 10.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "content/ArenaPieces.h"
#include "content/Assets.h"
#include "content/Layers.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/ui/MainCameraProjection.h"
#include "engine/ui/UISystem.h"
#include "framework/states/StateMachine.h"
#include "framework/states/StateMachineRunner.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSettings.h"

namespace {

struct Layout {
  int groupColumns, groupRows, looseColumns, looseRows;
};
constexpr Layout kArena{10, 5, 50, 49};   // 50 + 2,450 tiles
constexpr Layout kArena1k{10, 5, 50, 19};  // 50 + 950
constexpr Layout kArena10k{100, 5, 500, 19};  // 500 + 9,500
constexpr int kFrames = 600;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 2.5f;

glm::vec3 LooseCell(const Layout& l, int c, int r) {
  return {(static_cast<float>(c) - static_cast<float>(l.looseColumns) * 0.5f) * kStep, 0.0f,
          10.0f + static_cast<float>(r) * kStep};
}

// Re-throws the group forward whenever it has come to rest.
template <class Body>
void Rethrow(Body* body) {
  if (glm::length(body->velocity()) < 1.0f) {
    body->SetVelocity(glm::vec3(0.0f));
    body->AddForce({0.0f, 0.0f, 30.0f}, engine::ForceMode::Impulse);
  }
}

// The bare capture of the baseline: whatever the group touches joins it.
class BareCapture : public engine::Behaviour {
 public:
  void OnCollisionEnter(const engine::Collision& c) override {
    if (engine::Collider* other = c.collider(); other && !other->transform()->IsChildOf(transform())) {
      if (other->gameObject()->layer() == content::Layers::kTiles) other->transform()->SetParent(transform(), true);
    }
  }
};

struct GameArena {
  // The data assets outlive the scene, as they do in the game: the engine goes first.
  Tarnkit::LevelSettings settings;
  Framework::StateMachine sm;
  Framework::State win{"win", {}}, lose{"lose", {}};
  engine::Engine engine;
  engine::Rigidbody* body = nullptr;

  explicit GameArena(const Layout& l = kArena) {
    engine.GetSubsystem<engine::UISystem>();
    engine::UseMainCameraForWorldCanvases();
    content::Layers::ConfigureCollisionMatrix();
    engine::BuildScope scope(engine);
    GameObject* managerObject = engine::GameObject::Create("LevelManager");
    auto* manager = managerObject->AddComponent<Tarnkit::LevelManager>();
    manager->levelSettings = &settings;  // no catalogue levels: the arena is built here
    manager->gameContainer = managerObject->transform();
    manager->_sm = &sm;
    manager->_win = &win;
    manager->_fail = &lose;
    managerObject->AddComponent<Framework::StateMachineRunner>(&sm);
    content::Steering steering;
    engine::GameObject* group = content::BuildGroupObject(nullptr, {0, 0, 0}, true, steering);
    for (int r = 0; r < l.groupRows; ++r) {
      for (int c = 0; c < l.groupColumns; ++c) {
        content::BuildTile(group->transform(), {(c - l.groupColumns / 2) * kStep, 0, r * kStep}, &content::Teams::Ally(), 1);
      }
    }
    body = group->GetComponent<engine::Rigidbody>();
    for (int r = 0; r < l.looseRows; ++r) {
      for (int c = 0; c < l.looseColumns; ++c) {
        content::BuildTile(nullptr, LooseCell(l, c, r), &content::Teams::Neutral(), 1);
      }
    }
  }
  using GameObject = engine::GameObject;
};

struct PhysicsArena {
  engine::Engine engine;
  engine::Rigidbody* body = nullptr;

  static void Box(engine::Transform* parent, glm::vec3 at) {
    engine::GameObject* go = engine::GameObject::Create("Tile", parent);
    go->SetLayer(content::Layers::kTiles);
    go->transform()->SetLocalPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize({2.4f, 0.4f, 2.4f});
  }
  explicit PhysicsArena(const Layout& l = kArena) {
    content::Layers::ConfigureCollisionMatrix();
    engine::GameObject* group = engine::GameObject::Create("Group");
    group->SetLayer(content::Layers::kTiles);
    body = group->AddComponent<engine::Rigidbody>();
    body->SetDrag(1.2f);
    body->SetUseGravity(false);
    body->SetConstraints(engine::FreezePositionY | engine::FreezeRotation);
    group->AddComponent<BareCapture>();
    for (int r = 0; r < l.groupRows; ++r) {
      for (int c = 0; c < l.groupColumns; ++c) Box(group->transform(), {(c - l.groupColumns / 2) * kStep, 0, r * kStep});
    }
    for (int r = 0; r < l.looseRows; ++r) {
      for (int c = 0; c < l.looseColumns; ++c) Box(nullptr, LooseCell(l, c, r));
    }
  }
};

double gGameSeconds = 0, gPhysicsSeconds = 0, gGame1kSeconds = 0, gGame10kSeconds = 0;
double gPhysics1kSeconds = 0, gPhysics10kSeconds = 0;

// Wake-up frames, not measured: the first physics step places every collider, and the
// broadphase files them among the still ones over the next two, which is the level's
// build, not its play. (Apart, so that a profile tells the two.)
[[gnu::noinline]] void WakeUp(engine::Engine& engine) {
  const auto& physics = engine.GetSubsystem<engine::PhysicsWorld>();
  for (int f = 0; f < 20 && physics.stepCount() < 3; ++f) engine.Tick(kFrame);
}

// The timed frames (apart as well, for the profiles).
template <class Arena>
[[gnu::noinline]] void Play(Arena& arena) {
  for (int f = 0; f < kFrames; ++f) {
    Rethrow(arena.body);
    arena.engine.Tick(kFrame);
  }
}

// One timed run of 600 frames on a fresh arena; the build and the teardown are not timed.
template <class Arena>
double TimeArena(const Layout& layout = kArena) {
  PlayerTileGroup::_canMove = true;
  PlayerTileGroup::_moving = false;
  auto arena = std::make_unique<Arena>(layout);
  WakeUp(arena->engine);
  const auto start = std::chrono::steady_clock::now();
  Play(*arena);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Keep(double& best, double s) {
  if (best == 0 || s < best) best = s;
}

// The two arenas run in turns, so that a busy moment of this shared machine falls on both
// alike; the fastest run of each is compared.
void BM_PhysicsOnlyArena(benchmark::State& state) {
  for (auto _ : state) {
    const double s = TimeArena<PhysicsArena>();
    Keep(gPhysicsSeconds, s);
    state.SetIterationTime(s);
  }
}
// One arena of `layout` per iteration, its fastest time kept in `best`.
void RunGameArena(benchmark::State& state, const Layout& layout, double& best) {
  for (auto _ : state) {
    const double s = TimeArena<GameArena>(layout);
    Keep(best, s);
    state.SetIterationTime(s);
  }
}
// The physics alone at both sizes, for information: how far from linear Bullet itself is.
void RunPhysicsArena(benchmark::State& state, const Layout& layout, double& best) {
  for (auto _ : state) {
    const double s = TimeArena<PhysicsArena>(layout);
    Keep(best, s);
    state.SetIterationTime(s);
  }
}
void BM_PhysicsOnlyArena1k(benchmark::State& state) { RunPhysicsArena(state, kArena1k, gPhysics1kSeconds); }
void BM_PhysicsOnlyArena10k(benchmark::State& state) { RunPhysicsArena(state, kArena10k, gPhysics10kSeconds); }
void BM_GameArena(benchmark::State& state) { RunGameArena(state, kArena, gGameSeconds); }
void BM_GameArena1k(benchmark::State& state) { RunGameArena(state, kArena1k, gGame1kSeconds); }
void BM_GameArena10k(benchmark::State& state) { RunGameArena(state, kArena10k, gGame10kSeconds); }

}  // namespace

int main(int argc, char** argv) {
  constexpr int kRounds = 5;
  for (int round = 0; round < kRounds; ++round) {
    benchmark::RegisterBenchmark("BM_PhysicsOnlyArena", BM_PhysicsOnlyArena)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    benchmark::RegisterBenchmark("BM_GameArena", BM_GameArena)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
  }
  constexpr int kScaleRounds = 3;
  for (int round = 0; round < kScaleRounds; ++round) {
    benchmark::RegisterBenchmark("BM_GameArena1k", BM_GameArena1k)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    benchmark::RegisterBenchmark("BM_GameArena10k", BM_GameArena10k)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    benchmark::RegisterBenchmark("BM_PhysicsOnlyArena1k", BM_PhysicsOnlyArena1k)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    benchmark::RegisterBenchmark("BM_PhysicsOnlyArena10k", BM_PhysicsOnlyArena10k)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gPhysicsSeconds > 0) std::printf("ratio arena/physics-only: %.3f\n", gGameSeconds / gPhysicsSeconds);
  if (gGame1kSeconds > 0) std::printf("ratio arena 10k/1k: %.3f\n", gGame10kSeconds / gGame1kSeconds);
  if (gPhysics1kSeconds > 0) {
    std::printf("ratio physics-only 10k/1k (for information): %.3f\n", gPhysics10kSeconds / gPhysics1kSeconds);
  }
  return 0;
}
