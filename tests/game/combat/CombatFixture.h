// A small battlefield for combat tests: an engine on the virtual clock with physics, two
// sides on health layers 8 and 9 (which never meet, as in the game), pools of bullets,
// flashes, shells and hit effects behind their reference assets, and builders for health
// systems, turrets and soldiers made of the real components.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextComponent.h"
#include "game/combat/Bullet.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/LeanGameobjectPoolRef.h"
#include "game/combat/LeanGameobjectPoolRefSetter.h"
#include "game/combat/SingleBulletWeapon.h"
#include "game/combat/Solider.h"
#include "game/combat/Turret.h"
#include "game/combat/Unit_AE.h"
#include "game/shared/Team.h"
#include "sdk/haptics/Haptics.h"

namespace combat_test {

/// Counts hits and deaths of one health system.
struct Tally {
  int hits = 0;
  int deaths = 0;
};

/// A weapon that only notes the layer of each shot.
class CountingWeapon : public Weapon {
 public:
  std::vector<int> shots;
  void Shoot(int layer) override { shots.push_back(layer); }
};

/// The armoury of a test world: pools with their reference assets and builders of health
/// systems, weapons, turrets and soldiers. Shared by the combat tests and the fight tests
/// (which bring their own engine and teams); layers 8 and 9 are the two sides' health layers.
class Battlefield {
 public:
  static constexpr int kAllyLayer = 8;
  static constexpr int kEnemyLayer = 9;

  engine::Engine& world;
  LeanGameobjectPoolRef bulletRef, flashRef, shellRef, hitFxRef;
  engine::ObjectTemplate bulletTemplate{"Bullet", [this](engine::GameObject& root) {
                                          auto* body = root.AddComponent<engine::Rigidbody>();
                                          body->SetUseGravity(false);
                                          auto* ball = root.AddComponent<engine::SphereCollider>();
                                          ball->SetRadius(0.1f);
                                          ball->SetIsTrigger(true);
                                          root.AddComponent<engine::MeshRenderer>();
                                          root.AddComponent<engine::TrailRenderer>();
                                          root.AddComponent<Bullet>()->bulletHitFxPoolRef = &hitFxRef;
                                        }};
  engine::ObjectTemplate flashTemplate{"Flash", {}};
  engine::ObjectTemplate shellTemplate{"Shell", {}};
  engine::ObjectTemplate hitFxTemplate{"HitFx", {}};
  engine::GameObjectPool* bullets = nullptr;
  engine::GameObjectPool* flashes = nullptr;
  engine::GameObjectPool* shells = nullptr;
  engine::GameObjectPool* hitFxs = nullptr;
  // Parameters only, one state: triggers stay set, so tests can read them.
  std::shared_ptr<engine::AnimatorController> idleController = MakeController(false);
  // Idle and a looping "Shoot" state whose event fires the model's Unit_AE.
  std::shared_ptr<engine::AnimatorController> shootingController = MakeController(true);

  explicit Battlefield(engine::Engine& e) : world(e) {
    world.GetSubsystem<engine::PhysicsWorld>();
    // The two sides' bullets and health systems never meet across sides.
    engine::Physics::IgnoreLayerCollision(kAllyLayer, kEnemyLayer);
    sdk::Haptics::ResetRecord();
    sdk::Haptics::SetActive(true);
    bullets = MakePool("Bullets", bulletTemplate, bulletRef, 32);
    flashes = MakePool("Flashes", flashTemplate, flashRef, 8);
    shells = MakePool("Shells", shellTemplate, shellRef, 8);
    hitFxs = MakePool("HitFxs", hitFxTemplate, hitFxRef, 8);
  }

  static std::shared_ptr<engine::AnimatorController> MakeController(bool shooting) {
    auto c = std::make_shared<engine::AnimatorController>(shooting ? "Shooter" : "Idle");
    c->AddBool("Shoot");
    for (const char* t : {"GetHit", "Dead", "Revive"}) c->AddTrigger(t);
    engine::AnimationClip idle;
    idle.name = "Idle";
    c->AddState("Idle", idle);
    if (shooting) {
      engine::AnimationClip shoot;
      shoot.name = "Shoot";
      shoot.length = 0.25f;
      shoot.loop = true;
      shoot.AddEvent(0.1f, "Shoot", [](engine::Animator& a) {
        if (auto* ae = a.gameObject()->GetComponent<Unit_AE>()) ae->Shoot();
      });
      c->AddState("Shoot", shoot);
      c->AddTransition("Idle", "Shoot").WhenBool("Shoot", true);
      c->AddTransition("Shoot", "Idle").WhenBool("Shoot", false);
    }
    return c;
  }

  engine::GameObjectPool* MakePool(const std::string& name, const engine::ObjectTemplate& prefab,
                                   LeanGameobjectPoolRef& ref, int capacity) {
    engine::BuildScope build(world);
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* pool = go->AddComponent<engine::GameObjectPool>();
    pool->prefab = &prefab;
    pool->capacity = capacity;
    go->AddComponent<LeanGameobjectPoolRefSetter>()->leanGameobjectPoolRef = &ref;
    return pool;
  }

  /// A health system with a bar (canvas, fill image, text) and a trigger sphere, on
  /// `team`'s health layer.
  HealthSystem* MakeHealth(const std::string& name, glm::vec3 position, const Team* team, int maxHealth = 100,
                           engine::Transform* parent = nullptr, bool hideOnStart = false, float radius = 0.5f) {
    engine::BuildScope build(world);
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->SetLayer(team->healthLayer);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(true);
    engine::GameObject* canvas = engine::GameObject::CreateWith<engine::RectTransform>("bar", go->transform());
    engine::GameObject* fill = engine::GameObject::CreateWith<engine::RectTransform>("fill", canvas->transform());
    auto* image = fill->AddComponent<engine::Image>();
    image->SetType(engine::Image::Type::Filled);
    engine::GameObject* text = engine::GameObject::CreateWith<engine::RectTransform>("text", canvas->transform());
    auto* hs = go->AddComponent<HealthSystem>();
    hs->canvas = canvas;
    hs->lifeBar = image;
    hs->healthText = text->AddComponent<engine::TextComponent>();
    hs->maxHealth = maxHealth;
    hs->hideOnStart = hideOnStart;
    return hs;
  }

  /// A weapon below `parent` whose muzzle points along the parent's forward.
  template <class W = SingleBulletWeapon>
  W* MakeWeapon(engine::Transform* parent, const std::string& name, int damage = 10, float range = 10.0f,
                float speed = 20.0f, bool shells = false) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::GameObject* muzzle = engine::GameObject::Create(name + ".muzzle", go->transform());
    muzzle->transform()->SetLocalPosition({0, 0, 0.6f});
    auto* w = go->AddComponent<W>();
    w->bulletSpawnPoint = muzzle->transform();
    w->bulletPoolRef = &bulletRef;
    w->muzzleFlashPoolref = &flashRef;
    w->bulletShellPoolRef = shells ? &shellRef : nullptr;
    w->bulletDamage = damage;
    w->range = range;
    w->bulletSpeed = speed;
    return w;
  }

  /// A turret at `position`: health on a child at the root's place, a head with
  /// `barrels` weapons. Turns fully in one frame unless told otherwise.
  template <class W = SingleBulletWeapon>
  Turret* MakeTurret(const std::string& name, glm::vec3 position, const Team* team, int barrels = 2,
                     int maxHealth = 100, int damage = 10, float timeBetweenShots = 0.1f, float range = 10.0f) {
    engine::BuildScope build(world);
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    MakeHealth(name + ".hp", {0, 0, 0}, team, maxHealth, go->transform());
    engine::GameObject* head = engine::GameObject::Create(name + ".head", go->transform());
    for (int i = 0; i < barrels; ++i) MakeWeapon<W>(head->transform(), name + ".gun" + std::to_string(i), damage);
    go->AddComponent<engine::Animator>()->SetController(idleController);
    auto* turret = go->AddComponent<Turret>();
    turret->rotatingPart = head->transform();
    turret->timeBetweenShots = timeBetweenShots;
    turret->range = range;
    turret->rotationSpeed = 1000.0f;
    return turret;
  }

  /// A soldier: health at its place, an animated model (Unit_AE) and one weapon.
  Solider* MakeSoldier(const std::string& name, glm::vec3 position, const Team* team, int maxHealth = 100,
                       int damage = 10, bool shooting = true) {
    engine::BuildScope build(world);
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    MakeHealth(name + ".hp", {0, 0, 0}, team, maxHealth, go->transform());
    engine::GameObject* model = engine::GameObject::Create(name + ".model", go->transform());
    model->AddComponent<engine::Animator>()->SetController(shooting ? shootingController : idleController);
    model->AddComponent<Unit_AE>();
    MakeWeapon(go->transform(), name + ".gun", damage);
    auto* soldier = go->AddComponent<Solider>();
    soldier->range = 10.0f;
    soldier->rotationSpeed = 1000.0f;
    return soldier;
  }

  static Tally* Count(HealthSystem* hs, std::vector<std::unique_ptr<Tally>>& keep) {
    keep.push_back(std::make_unique<Tally>());
    Tally* t = keep.back().get();
    hs->onHit.Add(t, [t] { ++t->hits; });
    hs->onDeath.Add(t, [t] { ++t->deaths; });
    return t;
  }
  static engine::Animator* AnimatorOf(Unit* u) { return u->gameObject()->GetComponentInChildren<engine::Animator>(); }
  static bool BarShown(HealthSystem* hs) { return hs->canvas->activeSelf(); }
  static std::string Text(HealthSystem* hs) { return hs->healthText->text(); }
  static float Fill(HealthSystem* hs) { return hs->lifeBar->fillAmount(); }
  static engine::Collider* ColliderOf(HealthSystem* hs) { return hs->gameObject()->GetComponent<engine::Collider>(); }
};


/// An engine on the virtual clock, its battlefield and the two sides.
struct CombatWorld {
  engine::Engine engine;
};

class CombatTest : public ::testing::Test, protected CombatWorld, protected Battlefield {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  Team ally{1, {0.1f, 0.4f, 1.0f, 1.0f}, kAllyLayer, "ally"};
  Team enemy{2, {1.0f, 0.1f, 0.1f, 1.0f}, kEnemyLayer, "enemy"};

  CombatTest() : Battlefield(CombatWorld::engine) {}

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
};

}  // namespace combat_test
