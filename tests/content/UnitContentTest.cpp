// The unit templates in a small scene of real tiles: a soldier shoots an enemy through a
// friend and a tile, the enemy falls and stands up again, turrets carry their barrels, and
// a unit takes its side's colour.
#include <memory>

#include <gtest/gtest.h>

#include "content/Assets.h"
#include "content/CombatPieces.h"
#include "content/Layers.h"
#include "content/SoldierAnimator.h"
#include "content/UnitCatalogue.h"
#include "content/ArenaPieces.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/arena/Tile.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/Turret.h"
#include "game/combat/Unit.h"
#include "game/combat/Weapon.h"

namespace content {
namespace {

// Builds tiles with units in a bare engine and steps it by hand, a sixtieth of a second at a time,
// so that frame counts stand for game time: 60 is one second. Each test creates its objects inside
// a BuildScope, closes it, and then runs frames before it looks at the result. Damage, revival and
// a change of team are set off through the game's own components, and the checks read what follows
// from them: animator states, health layers, smoke and colours.
constexpr float kFrame = 1.0f / 60.0f;

class UnitContent : public testing::Test {
 protected:
  // Physics and the layer matrix are in place before a test builds its first tile, so bullets and
  // health colliders meet under the game's own layer rules from the first frame.
  void SetUp() override {
    engine.GetSubsystem<engine::PhysicsWorld>();
    Layers::ConfigureCollisionMatrix();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  // The condition is asked before each frame and once more at the end, so one that already holds
  // runs no frame and one met by the last frame still counts. It must be free of side effects, as
  // a success asks it twice.
  template <class Pred>
  bool FramesUntil(int limit, Pred done) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  Tile* MakeTile(glm::vec3 at, const Team& team, const char* unit) {
    return BuildTile(nullptr, at, &team, 1, UnitCatalogue::Find(unit));
  }
  static engine::Animator* AnimatorOf(Tile* t) { return t->gameObject()->GetComponentInChildren<engine::Animator>(); }
  // Angles above 180 are folded to negative ones, so that a pose just short of a full turn
  // compares as nearly upright: 359.8 becomes -0.2, within the 0.5 allowed after a revival.
  static float Pitch(Tile* t) {
    float x = AnimatorOf(t)->transform()->localEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
  }

  engine::Engine engine;
};

TEST_F(UnitContent, ASoldierShootsItsTargetThroughAFriendAndATileAndItFalls) {
  Tile *shooter, *friendly, *enemy;
  {
    engine::BuildScope build(engine);
    BuildCombatPools();
    shooter = MakeTile({0, 0, 0}, Teams::Ally(), "soldier");
    friendly = MakeTile({0, 0, 3.75f}, Teams::Ally(), "soldier");  // in the line of fire
    enemy = MakeTile({0, 0, 7.5f}, Teams::Enemy(), "soldier");
  }
  Frames(2);
  ASSERT_NE(CombatPools().bullets.leanGameobjectPool.get(), nullptr) << "the setters fill the references";
  HealthSystem* target = enemy->AssignedUnit()->healthSystem();
  HealthSystem* friendHealth = friendly->AssignedUnit()->healthSystem();
  EXPECT_EQ(target->gameObject()->layer(), Teams::Enemy().healthLayer);
  EXPECT_EQ(friendHealth->gameObject()->layer(), Teams::Ally().healthLayer);
  EXPECT_FALSE(target->canvas->activeSelf()) << "bars wait for the first hit";

  shooter->Fight(&Teams::Enemy());
  ASSERT_EQ(shooter->AssignedUnit()->target(), target);
  ASSERT_TRUE(FramesUntil(60, [&] { return target->currentHealth() < target->maxHealth; })) << "hit within a second";
  EXPECT_TRUE(target->canvas->activeSelf());
  EXPECT_EQ(AnimatorOf(shooter)->currentStateName(), "Shoot");

  ASSERT_TRUE(FramesUntil(600, [&] { return target->Dead(); }));
  EXPECT_FALSE(enemy->AssignedUnit()->Alive());
  EXPECT_EQ(friendHealth->currentHealth(), friendHealth->maxHealth) << "bullets at the enemy pass friends by";
  // The fall is an animation that starts at death, so it gets a second to finish before the pitch
  // is read.
  Frames(60);
  EXPECT_EQ(AnimatorOf(enemy)->currentStateName(), "Dead");
  EXPECT_NEAR(Pitch(enemy), SoldierMotion::kFallenPitch, 1.0f) << "on its back";
  EXPECT_EQ(shooter->AssignedUnit()->target(), nullptr);
  EXPECT_EQ(AnimatorOf(shooter)->currentStateName(), "Idle") << "no target, no shooting";
  // The shooter has fired many times by now; a total within the set size means spent bullets go
  // back to the pool and are used again.
  EXPECT_LE(CombatPools().bullets.leanGameobjectPool->Total(), CombatPoolSizes::kBullets);

  enemy->AssignedUnit()->Revive();
  Frames(60);
  EXPECT_EQ(AnimatorOf(enemy)->currentStateName(), "Idle");
  EXPECT_NEAR(Pitch(enemy), 0.0f, 0.5f) << "stood up";
  EXPECT_EQ(target->currentHealth(), target->maxHealth);
  EXPECT_FALSE(target->canvas->activeSelf());
}

TEST_F(UnitContent, TurretsCarryTheirBarrelsOnATurningHead) {
  struct Case {
    const char* kind;
    size_t barrels;
  };
  for (const Case c : {Case{"turret2", 2}, Case{"turret4", 4}}) {
    Tile* tile;
    {
      engine::BuildScope build(engine);
      tile = MakeTile({0, 0, 0}, Teams::Enemy(), c.kind);
    }
    // The cast gives null for a unit that is not a turret, so a catalogue entry built as the wrong
    // type stops here, before its head and weapons are read.
    auto* turret = dynamic_cast<Turret*>(tile->AssignedUnit());
    ASSERT_NE(turret, nullptr) << c.kind;
    ASSERT_NE(turret->rotatingPart, nullptr) << c.kind;
    ASSERT_EQ(turret->weapons().size(), c.barrels) << c.kind;
    for (const auto& w : turret->weapons()) {
      EXPECT_TRUE(w->transform()->IsChildOf(turret->rotatingPart)) << c.kind << ": a barrel turns with the head";
    }
    HealthSystem* health = turret->healthSystem();
    ASSERT_NE(health, nullptr);
    auto* collider = health->gameObject()->GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger()) << "never pushes tiles or groups";
    // A turret has no fall: smoke shows it is down, and stops when it is revived.
    auto* smoke = tile->gameObject()->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(smoke, nullptr);
    Frames(1);
    EXPECT_FALSE(smoke->isPlaying());
    // Damage equal to maxHealth downs an unhurt turret in one hit. The frame after it lets the
    // smoke react.
    health->ReceiveDamage(health->maxHealth);
    Frames(1);
    EXPECT_TRUE(smoke->isPlaying()) << c.kind;
    turret->Revive();
    Frames(1);
    EXPECT_FALSE(smoke->isPlaying()) << c.kind;
    // The next kind is built at the same spot, so this one has to be gone at once.
    engine::DestroyImmediate(tile->gameObject());
  }
}

TEST_F(UnitContent, AUnitTakesTheColourOfItsTilesSide) {
  Tile* tile;
  {
    engine::BuildScope build(engine);
    tile = MakeTile({0, 0, 0}, Teams::Neutral(), "soldier");
  }
  Frames(1);
  // The colour is read afresh at each call, so the same lambda serves before and after the change
  // of team. With no part named Torso it returns zeros both times, and the check that the colour
  // changed fails.
  auto torso = [&] {
    for (auto* r : tile->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
      if (r->gameObject()->name() == "Torso") return r->material()->GetColor("_Color");
    }
    return glm::vec4(0.0f);
  };
  const glm::vec4 neutral = torso();
  tile->SetTeam(&Teams::Ally(), false);
  Frames(1);
  // The health collider's layer has to move with the team, as it did for the tiles built on a side
  // in the shooting test; the colour alone would not change whose bullets hit it.
  EXPECT_EQ(tile->AssignedUnit()->healthSystem()->gameObject()->layer(), Teams::Ally().healthLayer);
  EXPECT_NE(torso(), neutral);
  EXPECT_GT(torso().b, torso().r) << "the ally side is blue";
}

}  // namespace
}  // namespace content
