// 400 units in two armies of 200 (soldiers and turrets in turn) facing each other across
// an 8-unit gap, every one fighting, stepped headless for 600 frames at 1/60 s: targeting,
// turning, turret timers, the soldiers' shooting animation, weapons, pooled bullets,
// flashes, shells and hit effects, damage. Health is ample, so the measured frames are the
// steady state of a long fight (full pools, every unit firing at a living target).
//
// The baseline is the same scene's colliders and bodies with only the physics step: the
// 400 health spheres and the 1,200 bullet bodies, fired straight ahead from the muzzles
// at the fight's rates by a bare loop, each stopping at its first health sphere or at its
// range (collider off, kinematic), as the fight's bullets do.
//
// Also measured: heap bytes allocated per frame in the fight's steady state (pools never
// grow, so the goal is none), and separately what re-targeting after deaths costs. The
// physics step allocates on its own (its per-step contact lists): the baseline's line
// shows how much of the fight's figure that is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/GameObjectPool.h"
#include "game/combat/Bullet.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/LeanGameobjectPoolRef.h"
#include "game/combat/LeanGameobjectPoolRefSetter.h"
#include "game/combat/SingleBulletWeapon.h"
#include "game/combat/Solider.h"
#include "game/combat/Turret.h"
#include "game/combat/Unit_AE.h"
#include "game/shared/Team.h"
#include "bench/support/AllocationCounter.h"


namespace {

constexpr int kColumns = 20, kRows = 10;  // per army
constexpr float kSpacing = 2.5f;
constexpr float kGap = 8.0f;  // between the two front rows
constexpr int kFrames = 600;
constexpr int kWarmUp = 180;  // fills every pool before the measured frames
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kAllyLayer = 8, kEnemyLayer = 9;
constexpr float kUnitRange = 40.0f;  // every unit reaches the enemy's front row
constexpr float kBulletRange = 45.0f;
constexpr float kBulletSpeed = 30.0f;
// Guns at the height of the health spheres (radius 0.5 round the unit's place), so shots
// meet the units in front of them.
constexpr glm::vec3 kSoldierGun{0.0f, 0.3f, 0.0f};
constexpr glm::vec3 kTurretGuns[2] = {{-0.3f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}};
constexpr int kBulletCapacity = 1200, kFlashCapacity = 400, kShellCapacity = 400, kHitFxCapacity = 400;

const Team kAlly{1, glm::vec4(0, 0, 1, 1), kAllyLayer, "ally"};
const Team kEnemy{2, glm::vec4(1, 0, 0, 1), kEnemyLayer, "enemy"};

// A health layer meets only itself: bullets reach the side they were fired at.
void ConfigureLayers() {
  for (int h : {kAllyLayer, kEnemyLayer}) {
    for (int other = 0; other < 32; ++other) engine::Physics::IgnoreLayerCollision(h, other, other != h);
  }
}

/// Unit n of an army: its place and the direction it faces (+Z for allies, -Z for enemies).
glm::vec3 UnitPosition(bool allySide, int n) {
  const float x = (static_cast<float>(n % kColumns) - kColumns * 0.5f) * kSpacing;
  const float depth = kGap * 0.5f + static_cast<float>(n / kColumns) * kSpacing;
  return {x, 0.5f, allySide ? -depth : depth};
}
glm::vec3 Facing(bool allySide) { return allySide ? glm::vec3(0, 0, 1) : glm::vec3(0, 0, -1); }

engine::GameObject* HealthSphere(engine::Transform* parent, glm::vec3 position, int layer) {
  engine::GameObject* go = engine::GameObject::Create("Health", parent);
  go->transform()->SetPosition(position);
  go->SetLayer(layer);
  auto* sphere = go->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(0.5f);
  sphere->SetIsTrigger(true);
  return go;
}

struct CombatArena {
  // Assets outlive the scene, as in the game: they are declared before the engine.
  LeanGameobjectPoolRef bulletRef, flashRef, shellRef, hitFxRef;
  engine::ObjectTemplate bulletTemplate{"Bullet", [this](engine::GameObject& root) {
                                          root.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
                                          auto* ball = root.AddComponent<engine::SphereCollider>();
                                          ball->SetRadius(0.1f);
                                          ball->SetIsTrigger(true);
                                          root.AddComponent<Bullet>()->bulletHitFxPoolRef = &hitFxRef;
                                        }};
  engine::ObjectTemplate flashTemplate{"Flash", {}};
  engine::ObjectTemplate shellTemplate{"Shell", {}};
  engine::ObjectTemplate hitFxTemplate{"HitFx", {}};
  std::shared_ptr<engine::AnimatorController> soldierController = SoldierController();
  engine::Engine engine;
  std::vector<Unit*> units;
  std::vector<bool> unitIsAlly;
  engine::GameObjectPool* bullets = nullptr;

  static std::shared_ptr<engine::AnimatorController> SoldierController() {
    auto c = std::make_shared<engine::AnimatorController>("Soldier");
    c->AddBool("Shoot");
    for (const char* t : {"GetHit", "Dead", "Revive"}) c->AddTrigger(t);
    engine::AnimationClip idle;
    idle.name = "Idle";
    c->AddState("Idle", idle);
    engine::AnimationClip shoot;
    shoot.name = "Shoot";
    shoot.length = 0.4f;
    shoot.loop = true;
    shoot.AddEvent(0.2f, "Shoot", [](engine::Animator& a) {
      if (auto* ae = a.gameObject()->GetComponent<Unit_AE>()) ae->Shoot();
    });
    c->AddState("Shoot", shoot);
    c->AddTransition("Idle", "Shoot").WhenBool("Shoot", true);
    c->AddTransition("Shoot", "Idle").WhenBool("Shoot", false);
    return c;
  }

  engine::GameObjectPool* Pool(const char* name, const engine::ObjectTemplate& prefab, LeanGameobjectPoolRef& ref,
                               int capacity) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* pool = go->AddComponent<engine::GameObjectPool>();
    pool->prefab = &prefab;
    pool->capacity = capacity;
    go->AddComponent<LeanGameobjectPoolRefSetter>()->leanGameobjectPoolRef = &ref;
    return pool;
  }

  SingleBulletWeapon* Gun(engine::Transform* parent, glm::vec3 local, bool shells) {
    engine::GameObject* go = engine::GameObject::Create("Gun", parent);
    go->transform()->SetLocalPosition(local);
    engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", go->transform());
    muzzle->transform()->SetLocalPosition({0, 0, 0.6f});
    auto* w = go->AddComponent<SingleBulletWeapon>();
    w->bulletSpawnPoint = muzzle->transform();
    w->bulletPoolRef = &bulletRef;
    w->muzzleFlashPoolref = &flashRef;
    w->bulletShellPoolRef = shells ? &shellRef : nullptr;
    w->bulletSpeed = kBulletSpeed;
    w->range = kBulletRange;
    w->bulletDamage = 1;
    return w;
  }

  Unit* MakeUnit(bool allySide, int n, int maxHealth) {
    const Team& team = allySide ? kAlly : kEnemy;
    engine::GameObject* go = engine::GameObject::Create("Unit");
    go->transform()->SetPositionAndRotation(UnitPosition(allySide, n), engine::LookRotation(Facing(allySide)));
    HealthSphere(go->transform(), UnitPosition(allySide, n), team.healthLayer)->AddComponent<HealthSystem>()->maxHealth =
        maxHealth;
    Unit* unit = nullptr;
    if (n % 2 == 0) {
      engine::GameObject* model = engine::GameObject::Create("Model", go->transform());
      model->AddComponent<engine::Animator>()->SetController(soldierController);
      model->AddComponent<Unit_AE>();
      Gun(go->transform(), kSoldierGun, false);
      unit = go->AddComponent<Solider>();
    } else {
      engine::GameObject* head = engine::GameObject::Create("Head", go->transform());
      Gun(head->transform(), kTurretGuns[0], true);
      Gun(head->transform(), kTurretGuns[1], true);
      auto* turret = go->AddComponent<Turret>();
      turret->rotatingPart = head->transform();
      turret->timeBetweenShots = 0.3f;
      unit = turret;
    }
    unit->range = kUnitRange;
    unit->rotationSpeed = 5.0f;
    return unit;
  }

  explicit CombatArena(int maxHealth) {
    ConfigureLayers();
    engine.GetSubsystem<engine::PhysicsWorld>();
    engine::BuildScope scope(engine);
    bullets = Pool("Bullets", bulletTemplate, bulletRef, kBulletCapacity);
    Pool("Flashes", flashTemplate, flashRef, kFlashCapacity);
    Pool("Shells", shellTemplate, shellRef, kShellCapacity);
    Pool("HitFxs", hitFxTemplate, hitFxRef, kHitFxCapacity);
    for (bool allySide : {true, false}) {
      for (int n = 0; n < kColumns * kRows; ++n) {
        units.push_back(MakeUnit(allySide, n, maxHealth));
        unitIsAlly.push_back(allySide);
      }
    }
  }

  /// Every unit enters the fight, as a fight's first part does.
  void StartFight() {
    for (size_t i = 0; i < units.size(); ++i) units[i]->GetClosestTarget(unitIsAlly[i] ? &kEnemy : &kAlly);
  }
  int Alive() const {
    return static_cast<int>(std::count_if(units.begin(), units.end(), [](const Unit* u) { return u->Alive(); }));
  }
};

// The baseline's bullet: stops at the first health sphere it enters (a collider without a
// body), as a bullet's hit does; other bullets are passed by.
class BareBullet : public engine::Behaviour {
 public:
  engine::Rigidbody* body = nullptr;
  engine::Collider* ball = nullptr;
  glm::vec3 from{0.0f};
  void Stop() {
    ball->SetEnabled(false);
    body->SetIsKinematic(true);
  }
  void OnTriggerEnter(engine::Collider& other) override {
    if (ball->enabled() && !other.attachedRigidbody()) Stop();
  }
};

struct PhysicsArena {
  engine::Engine engine;
  std::vector<BareBullet*> ring;  // handed out oldest first, as the pool does
  size_t next = 0;
  std::vector<float> timers;      // per unit, seconds since its last shot
  std::vector<int> volleys;       // per unit, shots so far

  PhysicsArena() {
    ConfigureLayers();
    engine.GetSubsystem<engine::PhysicsWorld>();
    engine::BuildScope scope(engine);
    for (bool allySide : {true, false}) {
      for (int n = 0; n < kColumns * kRows; ++n) {
        HealthSphere(nullptr, UnitPosition(allySide, n), allySide ? kAllyLayer : kEnemyLayer);
      }
    }
    for (int i = 0; i < kBulletCapacity; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Bullet");
      auto* bare = go->AddComponent<BareBullet>();
      bare->body = go->AddComponent<engine::Rigidbody>();
      bare->body->SetUseGravity(false);
      bare->body->SetIsKinematic(true);
      auto* ball = go->AddComponent<engine::SphereCollider>();
      ball->SetRadius(0.1f);
      ball->SetIsTrigger(true);
      ball->SetEnabled(false);
      bare->ball = ball;
      ring.push_back(bare);
    }
    timers.assign(2 * kColumns * kRows, 0.0f);
    volleys.assign(timers.size(), 0);
  }

  /// The bare loop: units fire at the fight's rates (turrets every 0.3 s, soldiers once
  /// per 0.4 s animation loop) straight ahead; bullets stop at their range.
  void Frame() {
    for (size_t u = 0; u < timers.size(); ++u) {
      const bool allySide = u < timers.size() / 2;
      const int n = static_cast<int>(u % (kColumns * kRows));
      const bool soldier = n % 2 == 0;
      timers[u] += kFrame;
      if (!(timers[u] > (soldier ? 0.4f : 0.3f))) continue;
      timers[u] = 0.0f;
      // Turrets alternate their two guns; the offsets face the unit's way.
      const glm::vec3 gun = soldier ? kSoldierGun : kTurretGuns[volleys[u]++ % 2];
      const glm::vec3 local = gun + glm::vec3(0, 0, 0.6f);
      BareBullet* b = ring[next++ % ring.size()];
      b->from = UnitPosition(allySide, n) + engine::LookRotation(Facing(allySide)) * local;
      b->gameObject()->SetLayer(allySide ? kEnemyLayer : kAllyLayer);
      b->body->SetPosition(b->from);
      b->body->SetIsKinematic(false);
      b->ball->SetEnabled(true);
      b->body->SetVelocity(Facing(allySide) * kBulletSpeed);
    }
    for (BareBullet* b : ring) {
      if (b->ball->enabled() && glm::distance(b->body->position(), b->from) >= kBulletRange) b->Stop();
    }
  }
};

constexpr int kAmpleHealth = 1000000;
double gCombatSeconds = 0, gPhysicsSeconds = 0;
long long gPeakBytes = 0, gPhysicsPeakBytes = 0;

void Keep(double& best, double s) {
  if (best == 0 || s < best) best = s;
}

double TimeCombat() {
  auto arena = std::make_unique<CombatArena>(kAmpleHealth);
  arena->engine.Tick(kFrame);  // wake-up frame: setters publish the pools
  arena->StartFight();
  for (int f = 0; f < kWarmUp; ++f) arena->engine.Tick(kFrame);
  long long peak = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < kFrames; ++f) {
    const long long before = bench::AllocatedBytes();
    arena->engine.Tick(kFrame);
    peak = std::max(peak, bench::AllocatedBytes() - before);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  gPeakBytes = std::max(gPeakBytes, peak);
  return seconds;
}

double TimePhysics() {
  auto arena = std::make_unique<PhysicsArena>();
  arena->engine.Tick(kFrame);
  for (int f = 0; f < kWarmUp; ++f) {
    arena->Frame();
    arena->engine.Tick(kFrame);
  }
  long long peak = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < kFrames; ++f) {
    const long long before = bench::AllocatedBytes();
    arena->Frame();
    arena->engine.Tick(kFrame);
    peak = std::max(peak, bench::AllocatedBytes() - before);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  gPhysicsPeakBytes = std::max(gPhysicsPeakBytes, peak);
  return seconds;
}

// The two arenas run in turns, so that a busy moment of this shared machine falls on both
// alike; the fastest run of each is compared.
void BM_CombatArena(benchmark::State& state) {
  for (auto _ : state) {
    const double s = TimeCombat();
    Keep(gCombatSeconds, s);
    state.SetIterationTime(s);
  }
}
void BM_PhysicsOnlyArena(benchmark::State& state) {
  for (auto _ : state) {
    const double s = TimePhysics();
    Keep(gPhysicsSeconds, s);
    state.SetIterationTime(s);
  }
}

/// A fight to the end with 30 hit points each: deaths, re-targeting, dead units firing
/// on. Returns the peak heap bytes of one frame and the units left standing.
std::pair<long long, int> DeadlyFight() {
  auto arena = std::make_unique<CombatArena>(30);
  arena->engine.Tick(kFrame);
  arena->StartFight();
  for (int f = 0; f < kWarmUp; ++f) arena->engine.Tick(kFrame);
  long long peak = 0;
  for (int f = 0; f < kFrames; ++f) {
    const long long before = bench::AllocatedBytes();
    arena->engine.Tick(kFrame);
    peak = std::max(peak, bench::AllocatedBytes() - before);
  }
  return {peak, arena->Alive()};
}

}  // namespace

int main(int argc, char** argv) {
  constexpr int kRounds = 5;
  for (int round = 0; round < kRounds; ++round) {
    benchmark::RegisterBenchmark("BM_CombatArena", BM_CombatArena)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    benchmark::RegisterBenchmark("BM_PhysicsOnlyArena", BM_PhysicsOnlyArena)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto [deadlyPeak, standing] = DeadlyFight();
  std::printf("peak bytes allocated per frame (physics-only baseline): %lld\n", gPhysicsPeakBytes);
  std::printf("peak bytes allocated per frame (fight with deaths, %d of 400 standing at the end): %lld\n", standing,
              deadlyPeak);
  std::printf("peak bytes allocated per frame: %lld\n", gPeakBytes);
  if (gPhysicsSeconds > 0) std::printf("ratio combat/physics-only: %.3f\n", gCombatSeconds / gPhysicsSeconds);
  return 0;
}
