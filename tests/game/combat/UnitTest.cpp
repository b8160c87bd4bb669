// Units: target choice, keeping and dropping targets, turret volleys and re-targeting,
// soldiers firing from their animation, death, revival and destruction mid-fight.
#include "tests/game/combat/CombatFixture.h"

#include "engine/math/Rotation.h"

namespace combat_test {
namespace {

class UnitTest : public CombatTest {
 protected:
  /// A plain unit (neither soldier nor turret) with its own health system.
  Unit* MakeUnit(const std::string& name, glm::vec3 position, const Team* team, float range = 10.0f) {
    engine::BuildScope build(engine);
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    MakeHealth(name + ".hp", {0, 0, 0}, team, 100, go->transform());
    go->AddComponent<engine::Animator>()->SetController(idleController);
    auto* u = go->AddComponent<Unit>();
    u->range = range;
    return u;
  }
};

TEST_F(UnitTest, TakesTheNearestAndTheFirstReturnedOnATie) {
  Unit* u = MakeUnit("u", {0, 0, 0}, &ally);
  HealthSystem* first = MakeHealth("first", {0, 0, 4}, &enemy);
  HealthSystem* second = MakeHealth("second", {4, 0, 0}, &enemy);  // same distance, made later
  MakeHealth("far", {0, 0, 9}, &enemy);
  MakeHealth("friend", {0, 0, 1}, &ally);  // on our own layer: never a candidate
  u->GetClosestTarget(&enemy);
  EXPECT_TRUE(u->fighting);
  EXPECT_EQ(u->EnemyTeam, &enemy);
  EXPECT_EQ(u->target(), first);
  (void)second;

  MakeHealth("nearer", {0, 0, -2}, &enemy);
  HealthSystem* nearer = MakeHealth("nearest", {-1, 0, 0}, &enemy);
  u->GetClosestTarget(&enemy);
  EXPECT_EQ(u->target(), nearer);
}

TEST_F(UnitTest, AKeptTargetStaysUnlessSomethingStrictlyNearerIsInRange) {
  Unit* u = MakeUnit("u", {0, 0, 0}, &ally);
  HealthSystem* old = MakeHealth("old", {0, 0, 4}, &enemy);
  u->GetClosestTarget(&enemy);
  ASSERT_EQ(u->target(), old);

  old->transform()->SetPosition({0, 0, 30});  // out of range now
  u->GetClosestTarget(&enemy);
  EXPECT_EQ(u->target(), old) << "nothing in range: the old target stays";

  old->transform()->SetPosition({0, 0, 4});
  MakeHealth("tie", {4, 0, 0}, &enemy);
  u->GetClosestTarget(&enemy);
  EXPECT_EQ(u->target(), old) << "as near is not nearer";

  // A strictly nearer one replaces it, and the old one's death no longer concerns us.
  HealthSystem* near = MakeHealth("near", {0, 0, 2}, &enemy);
  u->GetClosestTarget(&enemy);
  EXPECT_EQ(u->target(), near);
  old->ReceiveDamage(1000);
  EXPECT_EQ(u->target(), near);
}

TEST_F(UnitTest, CandidatesPassedOnTheWayHoldNoSubscription) {
  Unit* u = MakeUnit("u", {0, 0, 0}, &ally);
  HealthSystem* far = MakeHealth("far", {0, 0, 6}, &enemy, 10);   // met first, taken, then bettered
  HealthSystem* near = MakeHealth("near", {0, 0, 3}, &enemy, 10);
  u->GetClosestTarget(&enemy);
  ASSERT_EQ(u->target(), near);
  EXPECT_EQ(far->onDeath.size(), 0u);
  EXPECT_EQ(near->onDeath.size(), 1u);
  far->ReceiveDamage(10);
  EXPECT_EQ(u->target(), near);
}

TEST_F(UnitTest, ItsOwnHealthSystemIsNeverItsTarget) {
  Unit* u = MakeUnit("u", {0, 0, 0}, &enemy);  // its own health on the layer it searches
  HealthSystem* other = MakeHealth("other", {0, 0, 3}, &enemy);
  u->GetClosestTarget(&enemy);
  EXPECT_EQ(u->target(), other);
}

TEST_F(UnitTest, AColliderWithoutHealthOnTheLayerEmptiesTheChoiceWhenNearer) {
  Unit* u = MakeUnit("u", {0, 0, 0}, &ally);
  HealthSystem* far = MakeHealth("far", {0, 0, 6}, &enemy);
  u->GetClosestTarget(&enemy);
  ASSERT_EQ(u->target(), far);
  engine::GameObject* post = engine::GameObject::Create("post");
  post->transform()->SetPosition({0, 0, 2});
  post->SetLayer(kEnemyLayer);
  post->AddComponent<engine::BoxCollider>();
  u->GetClosestTarget(&enemy);
  EXPECT_EQ(u->target(), nullptr);
}

TEST_F(UnitTest, ATargetsDeathEmptiesTheTargetAtOnceAndAgainAfterStop) {
  Unit* u = MakeUnit("u", {0, 0, 0}, &ally);
  HealthSystem* foe = MakeHealth("foe", {0, 0, 3}, &enemy, 10);
  u->GetClosestTarget(&enemy);
  foe->ReceiveDamage(10);
  EXPECT_EQ(u->target(), nullptr) << "in the same step";
  EXPECT_TRUE(u->fighting) << "death of the target does not end the fight";

  // Stop leaves the subscription: a later death of that health system, revived, still
  // empties whatever the unit targets then.
  u->Stop();
  EXPECT_FALSE(u->fighting);
  foe->Revive();
  foe->transform()->SetPosition({0, 0, 40});
  HealthSystem* next = MakeHealth("next", {0, 0, 5}, &enemy);
  u->GetClosestTarget(&enemy);
  ASSERT_EQ(u->target(), next);
  foe->ReceiveDamage(10);
  EXPECT_EQ(u->target(), nullptr);
}

TEST_F(UnitTest, UpdateSetsShootWhileItHasATarget) {
  Unit* u = MakeUnit("u", {0, 0, 0}, &ally);
  HealthSystem* foe = MakeHealth("foe", {0, 0, 3}, &enemy, 10);
  Frames(1);
  EXPECT_FALSE(AnimatorOf(u)->GetBool("Shoot"));
  u->GetClosestTarget(&enemy);
  Frames(1);
  EXPECT_TRUE(AnimatorOf(u)->GetBool("Shoot"));
  foe->ReceiveDamage(10);
  Frames(1);
  EXPECT_FALSE(AnimatorOf(u)->GetBool("Shoot"));
}

TEST_F(UnitTest, DeathHitAndReviveReachTheUnitAndItsAnimator) {
  Solider* s = MakeSoldier("s", {0, 0, 0}, &ally, 10, 10, false);
  Unit* plain = MakeUnit("plain", {5, 0, 0}, &ally);
  engine::Animator* a = AnimatorOf(s);

  s->healthSystem()->ReceiveDamage(3);
  EXPECT_TRUE(a->IsTriggerSet("GetHit"));
  EXPECT_TRUE(s->Alive());
  a->ResetTrigger("GetHit");
  s->Revive();
  EXPECT_FALSE(a->IsTriggerSet("Revive")) << "a living soldier plays no revival";
  EXPECT_EQ(s->healthSystem()->currentHealth(), 10) << "but is healed";

  s->healthSystem()->ReceiveDamage(10);
  EXPECT_FALSE(s->Alive());
  EXPECT_TRUE(a->IsTriggerSet("Dead"));
  EXPECT_FALSE(a->IsTriggerSet("GetHit")) << "the killing hit is not a hit";
  s->Revive();
  EXPECT_TRUE(s->Alive());
  EXPECT_TRUE(a->IsTriggerSet("Revive"));
  EXPECT_FALSE(s->healthSystem()->Dead());

  plain->healthSystem()->ReceiveDamage(200);
  EXPECT_FALSE(plain->Alive());
  EXPECT_FALSE(AnimatorOf(plain)->IsTriggerSet("Dead")) << "only soldiers play death";
  plain->Revive();
  EXPECT_TRUE(plain->Alive());
  EXPECT_FALSE(plain->healthSystem()->Dead());
}

TEST_F(UnitTest, APlainUnitsShotIsAMediumHapticOnly) {
  Unit* u = MakeUnit("u", {0, 0, 0}, &ally);
  u->Shoot();
  EXPECT_EQ(sdk::Haptics::Count(sdk::HapticType::MediumImpact), 1);
  sdk::Haptics::SetActive(false);
  u->Shoot();
  sdk::Haptics::SetActive(true);
  EXPECT_EQ(sdk::Haptics::Total(), 1) << "the library's own switch";
  EXPECT_EQ(bullets->Total(), 0);
}

TEST_F(UnitTest, ATurretFiresItsOddBarrelsFirstThenItsEvenOnes) {
  struct Case {
    int barrels;
    std::vector<std::vector<int>> perVolley;  // shots of each barrel after volley n
  };
  const Case cases[] = {
      {1, {{0}, {1}, {1}, {2}}},
      {3, {{0, 1, 0}, {1, 1, 1}, {1, 2, 1}, {2, 2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.barrels);
    Turret* t = MakeTurret<CountingWeapon>("t", {0, 0, 0}, &ally, c.barrels);
    t->timeBetweenShots = 0.0f;  // a volley every frame with a target
    HealthSystem* foe = MakeHealth("foe", {0, 0, 4}, &enemy, 1000);
    t->GetClosestTarget(&enemy);
    for (const auto& expected : c.perVolley) {
      Frames(1);
      std::vector<int> got;
      for (const auto& w : t->weapons()) {
        auto* cw = static_cast<CountingWeapon*>(w.get());
        got.push_back(static_cast<int>(cw->shots.size()));
        for (int layer : cw->shots) EXPECT_EQ(layer, kEnemyLayer);
      }
      EXPECT_EQ(got, expected);
    }
    engine::DestroyImmediate(t->gameObject());
    engine::DestroyImmediate(foe->gameObject());
  }
}

TEST_F(UnitTest, TheTurretTimerIsStrictAndDropsTheExcessAtEachVolley) {
  // 1/8 s frames are exact in binary: 0.5 s is reached after 4 frames, passed after 5.
  Turret* t = MakeTurret<CountingWeapon>("t", {0, 0, 0}, &ally, 1, 100, 10, 0.5f);
  MakeHealth("foe", {0, 0, 4}, &enemy, 1000);
  t->GetClosestTarget(&enemy);
  std::vector<int> volleyFrames;
  bool side = t->rightSide();
  for (int frame = 1; frame <= 15; ++frame) {
    Frames(1, 0.125f);
    if (t->rightSide() != side) volleyFrames.push_back(frame);
    side = t->rightSide();
  }
  EXPECT_EQ(volleyFrames, (std::vector<int>{5, 10, 15}));
}

TEST_F(UnitTest, AWaitingTurretFiresOnTheFirstFrameWithATarget) {
  Turret* t = MakeTurret<CountingWeapon>("t", {0, 0, 0}, &ally, 1, 100, 10, 0.5f);
  t->GetClosestTarget(&enemy);  // nothing in range yet
  Frames(8, 0.125f);  // 1 s without a target: no volley, the timer keeps growing
  EXPECT_FALSE(t->rightSide());
  MakeHealth("foe", {0, 0, 4}, &enemy, 1000);
  Frames(1, 0.125f);  // re-queried at the end of this frame
  EXPECT_NE(t->target(), nullptr);
  EXPECT_FALSE(t->rightSide());
  Frames(1, 0.125f);
  EXPECT_TRUE(t->rightSide()) << "fired at once";
}

TEST_F(UnitTest, AFightingTurretLooksForTheNextTargetEveryFrame) {
  Turret* t = MakeTurret<CountingWeapon>("t", {0, 0, 0}, &ally, 1);
  HealthSystem* a = MakeHealth("a", {0, 0, 3}, &enemy, 10);
  t->GetClosestTarget(&enemy);
  ASSERT_EQ(t->target(), a);
  a->ReceiveDamage(10);
  Frames(3);
  EXPECT_EQ(t->target(), nullptr) << "nothing else in range";
  HealthSystem* b = MakeHealth("b", {0, 0, 6}, &enemy, 10);
  Frames(1);
  EXPECT_EQ(t->target(), b);

  t->Stop();
  b->ReceiveDamage(10);
  MakeHealth("c", {0, 0, 5}, &enemy, 10);
  Frames(3);
  EXPECT_EQ(t->target(), nullptr) << "not fighting: no search";
}

TEST_F(UnitTest, TurningCoversTheFractionOfTheRemainingAngleAndTilts) {
  Turret* t = MakeTurret<CountingWeapon>("t", {0, 0, 0}, &ally, 1);
  t->rotationSpeed = 2.0f;  // with 1/8 s frames: a quarter of what is left per frame
  Solider* s = MakeSoldier("s", {10, 0, 0}, &ally, 100, 10, false);
  s->rotationSpeed = 100.0f;  // all of it
  HealthSystem* foe = MakeHealth("foe", {5, 5, 0}, &enemy, 1000);
  t->GetClosestTarget(&enemy);
  s->GetClosestTarget(&enemy);
  const glm::quat start = t->rotatingPart->rotation();
  const glm::quat wantedByTurret = engine::LookRotation(foe->transform()->position() - t->transform()->position());
  const float before = engine::AngleBetween(start, wantedByTurret);
  Frames(1, 0.125f);
  EXPECT_NEAR(engine::AngleBetween(t->rotatingPart->rotation(), wantedByTurret), before * 0.75f, 0.5f);
  EXPECT_NEAR(engine::AngleBetween(t->transform()->rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-3f)
      << "only the head turns";
  const glm::vec3 forward = s->transform()->forward();
  EXPECT_NEAR(glm::distance(forward, glm::normalize(glm::vec3(-5, 5, 0))), 0.0f, 1e-3f)
      << "the soldier faces the target, tilted up";
}

TEST_F(UnitTest, UnitsHoldTheirFireUntilTheyFaceTheTarget) {
  // A target to the side: both turn a tenth of the way per frame and fire nothing before
  // they face it, then hit it with every shot.
  Turret* t = MakeTurret("t", {0, 0, 0}, &ally, 2, 100, 10, 0.05f);
  Solider* s = MakeSoldier("s", {0, 0, -20}, &ally, 100, 10, true);
  t->rotationSpeed = 6.0f;
  s->rotationSpeed = 6.0f;
  HealthSystem* forTurret = MakeHealth("a", {6, 0, 0}, &enemy, 1000, nullptr, false, 0.6f);
  HealthSystem* forSoldier = MakeHealth("b", {-6, 0, -20}, &enemy, 1000, nullptr, false, 0.6f);
  t->GetClosestTarget(&enemy);
  s->GetClosestTarget(&enemy);
  int firstShot = -1;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    if (firstShot < 0 && bullets->Total() > 0) {
      firstShot = frame;
      EXPECT_TRUE(t->FacesTarget() || s->FacesTarget()) << "frame " << frame;
    }
    if (!t->FacesTarget()) {
      EXPECT_FALSE(t->rightSide()) << "no volley before facing, frame " << frame;
    }
    if (!s->FacesTarget()) {
      EXPECT_FALSE(AnimatorOf(s)->GetBool("Shoot")) << "frame " << frame;
    }
  }
  EXPECT_GT(firstShot, 20) << "a quarter turn takes a while";
  EXPECT_GT(forTurret->maxHealth - forTurret->currentHealth(), 0);
  EXPECT_GT(forSoldier->maxHealth - forSoldier->currentHealth(), 0);
  // Every shot of both went home: no bullet ever got past its target.
  for (Bullet* b : engine.scene().FindObjectsOfType<Bullet>()) {
    EXPECT_LT(std::abs(b->transform()->position().x), 7.0f) << "a bullet flew past";
  }
}

TEST_F(UnitTest, AUnitAlreadyFacingItsTargetLeavesItsRotationAlone) {
  // Writing a rotation moves the unit's colliders in the next physics step: a unit that
  // faces its target (to within a hair) must not write one every frame.
  struct Case {
    float degreesOff;
    bool turns;
  } const cases[] = {{0.0f, false}, {0.05f, false}, {2.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degreesOff);
    Solider* s = MakeSoldier("s", {0, 0, 0}, &ally, 100, 10, false);
    s->rotationSpeed = 1.0f;
    HealthSystem* foe = MakeHealth("foe", {0, 0, 5}, &enemy, 1000);
    s->transform()->SetRotation(engine::EulerToQuat({0.0f, c.degreesOff, 0.0f}));
    s->GetClosestTarget(&enemy);
    Frames(1);
    const uint64_t before = s->transform()->worldVersion();
    Frames(3);
    EXPECT_EQ(s->transform()->worldVersion() != before, c.turns);
    engine::DestroyImmediate(s->gameObject());
    engine::DestroyImmediate(foe->gameObject());
  }
}

TEST_F(UnitTest, ASoldierFiresFromItsShootingAnimation) {
  Solider* s = MakeSoldier("s", {0, 0, 0}, &ally, 100, 10, true);
  HealthSystem* foe = MakeHealth("foe", {0, 0, 5}, &enemy, 1000);
  Frames(30);
  EXPECT_EQ(bullets->Total(), 0) << "no target: the animation never shoots";
  s->GetClosestTarget(&enemy);
  Frames(60);  // four loops of the 0.25 s clip
  EXPECT_GE(flashes->Total(), 1);
  EXPECT_GE(foe->maxHealth - foe->currentHealth(), 30);
  EXPECT_LE(foe->maxHealth - foe->currentHealth(), 40);
  EXPECT_EQ(foe->gameObject()->layer(), kEnemyLayer);
}

TEST_F(UnitTest, AUnitDestroyedMidFightLeavesItsTargetsLists) {
  Unit* u = MakeUnit("u", {0, 0, 0}, &ally);
  HealthSystem* foe = MakeHealth("foe", {0, 0, 3}, &enemy, 10);
  u->GetClosestTarget(&enemy);
  const size_t listeners = foe->onDeath.size();
  engine::DestroyImmediate(u->gameObject());
  EXPECT_EQ(foe->onDeath.size(), listeners - 1);
  foe->ReceiveDamage(10);  // would call into a destroyed unit otherwise
  EXPECT_TRUE(foe->Dead());

  // And a target destroyed under a unit leaves it without one.
  Unit* v = MakeUnit("v", {0, 0, 0}, &ally);
  HealthSystem* other = MakeHealth("other", {0, 0, 3}, &enemy, 10);
  v->GetClosestTarget(&enemy);
  engine::DestroyImmediate(other->gameObject());
  EXPECT_EQ(v->target(), nullptr);
  Frames(2);
}

}  // namespace
}  // namespace combat_test
