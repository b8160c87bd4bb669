// Weapons, bullets and hit effects: flight and range, hits, reuse from the pool, flashes
// and shells, the pool references, and the two small event components.
#include "tests/game/combat/CombatFixture.h"

#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "framework/pool/ParticlePool.h"
#include "game/combat/ParticleSpawner.h"
#include "game/combat/TriggerHelper.h"

namespace combat_test {
namespace {

// Fires simple weapons in a simulated scene and checks where their bullets stop, whom they hurt
// and which effects appear. A typical test builds a gun with Gun, shoots, fetches the bullet with
// LastBullet, steps time with Frames and judges the outcome with Flying. The pools for bullets,
// flashes, shells and hit effects belong to the base fixture, and their counters are what the
// tests compare. A frame has to run before the first shot, so that the pools and their references
// are ready. The last two tests need no gun and drive a trigger component and an effect spawner
// directly.
class WeaponTest : public CombatTest {
 protected:
  // Handed to Count, which gives back a plain pointer; the vector owns its elements until the test
  // object goes, so the counters can still be read after the frames have run.
  std::vector<std::unique_ptr<Tally>> tallies;
  /// A bare gun at `position` looking along `forward`, not on a unit.
  SingleBulletWeapon* Gun(glm::vec3 position, glm::vec3 forward = {0, 0, 1}, int damage = 10, float range = 10.0f,
                          float speed = 20.0f, bool withShells = false) {
    // The pose sits on a holder above the weapon, so a test can move the whole gun through the
    // weapon's parent.
    engine::GameObject* holder = engine::GameObject::Create("holder");
    holder->transform()->SetPositionAndRotation(position, engine::LookRotation(forward));
    auto* w = MakeWeapon(holder->transform(), "gun", damage, range, speed, withShells);
    // With no offset at the muzzle a bullet starts exactly at `position`, which the reuse test
    // relies on when it expects a new shot at the origin.
    w->bulletSpawnPoint->SetLocalPosition({0, 0, 0});
    return w;
  }
  /// The bullet the pool handed out last.
  Bullet* LastBullet() {
    Bullet* newest = nullptr;
    // Keeps the last bullet listed, so it counts on the scene listing newer ones later, and gives
    // null when there are none. With a pool capacity of one it is the same bullet for every shot.
    for (auto* b : engine.scene().FindObjectsOfType<Bullet>()) newest = b;
    return newest;
  }
  // Looks at the scene's top level only and returns the first match or null, so finding an object
  // here also proves that it has no parent.
  engine::GameObject* RootNamed(const std::string& name) {
    for (engine::GameObject* go : engine.scene().roots()) {
      if (go->name() == name) return go;
    }
    return nullptr;
  }
  // A bullet in the air is visible, can collide and is moved by physics, all at once. One of the
  // three being off is enough for false; whether the object itself is active is not looked at.
  static bool Flying(Bullet* b) {
    return b->gameObject()->GetComponent<engine::MeshRenderer>()->enabled() &&
           b->gameObject()->GetComponent<engine::Collider>()->enabled() &&
           !b->gameObject()->GetComponent<engine::Rigidbody>()->isKinematic();
  }
};

TEST_F(WeaponTest, ABulletStopsInTheFirstFrameItsDistanceReachesTheRange) {
  Frames(1);  // setters and pools awake, as in a scene
  SingleBulletWeapon* gun = Gun({0, 1, 0});
  // A collider without health in the way: the bullet flies through, its range still counts.
  engine::GameObject* crate = engine::GameObject::Create("crate");
  crate->transform()->SetPosition({0, 1, 4});
  // The crate lies on the very layer the shot is aimed at, so the bullet passes because there is
  // no health to hit, not because the layers differ.
  crate->SetLayer(kEnemyLayer);
  crate->AddComponent<engine::BoxCollider>();
  gun->Shoot(kEnemyLayer);
  Bullet* b = LastBullet();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->gameObject()->layer(), kEnemyLayer);
  int stoppedAt = -1;
  float before = 0.0f;
  for (int frame = 1; frame <= 60 && stoppedAt < 0; ++frame) {
    // Taken before the frame runs, so after the loop it holds the distance one frame before the
    // stop. Below 10 then and at least 10 now pins the stop to the first frame that reaches the
    // range.
    before = b->distance();
    Frames(1);
    if (!Flying(b)) stoppedAt = frame;
  }
  ASSERT_GT(stoppedAt, 0) << "never stopped";
  EXPECT_LT(before, 10.0f);
  EXPECT_GE(b->distance(), 10.0f);
  EXPECT_NEAR(stoppedAt * kFrame, 0.5f, 0.05f) << "10 units at 20 units per second";
  EXPECT_FALSE(b->gameObject()->GetComponent<engine::TrailRenderer>()->enabled());
  const glm::vec3 at = b->transform()->position();
  Frames(10);
  EXPECT_NEAR(glm::distance(b->transform()->position(), at), 0.0f, 1e-4f) << "kinematic: it stays where it stopped";
  EXPECT_GT(at.z, 4.5f) << "went through the crate";
  // Neither passing the crate nor running out of range counts as a hit, so no effect is made.
  EXPECT_EQ(hitFxs->Total(), 0);
}

TEST_F(WeaponTest, AHitDamagesOnceAndShowsTheEffectAtTheBulletsHeight) {
  Frames(1);
  // Two health systems in one place: a bullet hits only one of them.
  HealthSystem* low = MakeHealth("low", {0, 0, 5}, &enemy, 100, nullptr, false, 1.5f);
  HealthSystem* twin = MakeHealth("twin", {0, 0, 5}, &enemy, 100, nullptr, false, 1.5f);
  SingleBulletWeapon* gun = Gun({0, 1, 0}, {0, 0, 1}, 7);
  gun->Shoot(kEnemyLayer);
  Bullet* b = LastBullet();
  Frames(30);
  // Which of the two is hit is left open: losses of 7 and 0 pass in either order, while hitting
  // both would give 14.
  EXPECT_EQ((100 - low->currentHealth()) + (100 - twin->currentHealth()), 7);
  EXPECT_FALSE(Flying(b));
  ASSERT_EQ(hitFxs->Spawned(), 1);
  engine::GameObject* fx = RootNamed("HitFx");
  ASSERT_NE(fx, nullptr);
  const glm::vec3 p = fx->transform()->position();
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.z, 5.0f, 1e-4f) << "the unit's x and z";
  EXPECT_NEAR(p.y, b->transform()->position().y, 1e-4f) << "the bullet's height, above the unit's centre";
  // The unit's centre is at height 0 and the bullet flies at 1, so this fails if the effect were
  // placed at the centre.
  EXPECT_GT(p.y, 0.5f);
}

TEST_F(WeaponTest, BulletsArrivingTogetherHitOnlyTheLivingAndTheRestFlyOn) {
  Frames(1);
  // Two shots side by side reach a 10-point target in the same step: the first kills it,
  // the second finds it dead and flies on; the bar stays gone and reads 0.
  HealthSystem* foe = MakeHealth("foe", {0, 1, 5}, &enemy, 10, nullptr, false, 1.0f);
  SingleBulletWeapon* left = Gun({-0.2f, 1, 0}, {0, 0, 1}, 10);
  SingleBulletWeapon* right = Gun({0.2f, 1, 0}, {0, 0, 1}, 10);
  Tally* t = Count(foe, tallies);
  left->Shoot(kEnemyLayer);
  Bullet* first = LastBullet();
  right->Shoot(kEnemyLayer);
  Bullet* second = LastBullet();
  ASSERT_NE(first, second);
  // Long enough to reach the target at 5 units, but it must end before the range of 10 is used up,
  // or the surviving bullet would be grounded too and the check for one still flying would fail.
  Frames(20);
  EXPECT_TRUE(foe->Dead());
  EXPECT_EQ(foe->currentHealth(), 0) << "one hit only";
  // The killing blow is counted as a death and not as a hit as well.
  EXPECT_EQ(t->hits, 0);
  EXPECT_EQ(t->deaths, 1);
  EXPECT_FALSE(BarShown(foe));
  EXPECT_EQ(Text(foe), "0");
  // Comparing the two answers demands exactly one flying bullet without fixing which shot lands
  // first.
  EXPECT_NE(Flying(first), Flying(second)) << "one landed, the other flew on";
  EXPECT_EQ(hitFxs->Spawned(), 1);
}

// The end of a fight grounds every bullet in the air of the active scene, wherever the pool
// lists it, and none that is hidden away or already down; a bullet freed meanwhile is gone
// from what it looks through.
TEST_F(WeaponTest, StoppingAllInFlightGroundsEveryBulletInTheAirAndNoOther) {
  Frames(1);
  std::vector<Bullet*> shots;
  for (int i = 0; i < 4; ++i) {
    Gun({static_cast<float>(i) * 2.0f, 1, 0})->Shoot(kEnemyLayer);
    shots.push_back(LastBullet());
    ASSERT_TRUE(Flying(shots.back()));
  }
  // The first entry of `shots` dangles from here on, so the checks below begin at index 1.
  engine.DestroyImmediate(shots[0]->gameObject());
  shots[3]->gameObject()->SetActive(false);
  // No frame has run since the shots, so none of them can have landed or run out of range: what is
  // grounded now was grounded by this call.
  Bullet::StopAllInFlight();
  EXPECT_FALSE(Flying(shots[1]));
  EXPECT_FALSE(Flying(shots[2]));
  shots[3]->gameObject()->SetActive(true);
  EXPECT_TRUE(Flying(shots[3])) << "out of the scene's active part when the fight ended";
  Bullet::StopAllInFlight();
  EXPECT_FALSE(Flying(shots[3]));
  Bullet::StopAllInFlight();  // nothing in the air: nothing to do
  Frames(2);
  EXPECT_EQ(hitFxs->Total(), 0) << "grounded, not hit";
}

TEST_F(WeaponTest, ABulletHandedOutAgainFliesAndHitsAgain) {
  bullets->capacity = 1;  // before the first spawn: one bullet for every shot
  Frames(1);
  HealthSystem* foe = MakeHealth("foe", {0, 0, 3}, &enemy, 100);
  SingleBulletWeapon* gun = Gun({0, 0, 0}, {0, 0, 1}, 10);
  gun->Shoot(kEnemyLayer);
  Bullet* b = LastBullet();
  Frames(20);
  ASSERT_EQ(foe->currentHealth(), 90);
  ASSERT_FALSE(Flying(b));

  // The pool may hold one bullet, so this shot has to bring the grounded one back into the air.
  gun->Shoot(kEnemyLayer);
  EXPECT_EQ(LastBullet(), b);
  EXPECT_EQ(bullets->Total(), 1);
  EXPECT_TRUE(Flying(b));
  // Read before any frame runs, so it shows what the new shot itself resets. Distance carried over
  // from the first flight would use up part of the second one's range.
  EXPECT_EQ(b->distance(), 0.0f);
  EXPECT_NEAR(glm::distance(b->transform()->position(), glm::vec3(0.0f)), 0.0f, 1e-4f);
  EXPECT_TRUE(b->gameObject()->GetComponent<engine::TrailRenderer>()->enabled());
  // An empty trail passes too; only points left away from the new start would fail.
  for (const auto& point : b->gameObject()->GetComponent<engine::TrailRenderer>()->points()) {
    EXPECT_LT(glm::length(point.position), 1e-4f) << "the old flight's trail is cleared";
  }
  Frames(20);
  EXPECT_EQ(foe->currentHealth(), 80);
}

TEST_F(WeaponTest, TheSizeFactorWidensTheBulletAndItsTrail) {
  Frames(1);
  SingleBulletWeapon* gun = Gun({0, 0, 0});
  gun->bulletscale = 1.5f;
  engine::GameObject* go = bullets->Spawn(glm::vec3(0.0f));
  // The length differs from the width on purpose of the check below: the factor 1.5 turns (1, 1,
  // 2) into (1.5, 1.5, 2), and scaling all three axes would give a length of 3.
  go->transform()->SetLocalScale({1, 1, 2});
  Bullet* b = go->GetComponent<Bullet>();
  b->Launch(20.0f, 10.0f, 5, 1.5f);
  EXPECT_EQ(go->transform()->localScale(), glm::vec3(1.5f, 1.5f, 2.0f)) << "length kept";
  EXPECT_NEAR(go->GetComponent<engine::TrailRenderer>()->startWidth, 0.1f, 1e-6f);
  EXPECT_EQ(b->Speed(), 20.0f);
  EXPECT_EQ(b->Range(), 10.0f);
  EXPECT_NEAR(glm::distance(go->GetComponent<engine::Rigidbody>()->velocity(), glm::vec3(0, 0, 20)), 0.0f, 1e-4f);
  (void)gun;
}

TEST_F(WeaponTest, FlashesRideTheMuzzleAndShellsComeOnlyWithTheirPool) {
  Frames(1);
  for (bool withShells : {false, true}) {
    SCOPED_TRACE(withShells ? "with shells" : "without shells");
    // The shell pool's counter runs on through both rounds, so each round compares against its own
    // starting count.
    const int shellsBefore = shells->Spawned();
    SingleBulletWeapon* gun = Gun({3, 0, 0}, {1, 0, 0}, 10, 10.0f, 20.0f, withShells);
    gun->Shoot(kEnemyLayer);
    ASSERT_EQ(gun->bulletSpawnPoint->childCount(), 1);
    engine::GameObject* flash = gun->bulletSpawnPoint->GetChild(0)->gameObject();
    EXPECT_EQ(flash->name(), "Flash");
    EXPECT_EQ(shells->Spawned() - shellsBefore, withShells ? 1 : 0);
    // Moves the holder after the shot; the flash keeps up only because it is a child of the
    // muzzle.
    gun->transform()->parent()->SetPosition({3, 2, 0});
    EXPECT_NEAR(glm::distance(flash->transform()->position(), gun->bulletSpawnPoint->position()), 0.0f, 1e-4f);
  }
  EXPECT_NE(RootNamed("Shell"), nullptr) << "a shell has no parent";
}

TEST_F(WeaponTest, AWeaponWithoutALivePoolSaysSoOnceAndFiresWhatItCan) {
  Frames(1);
  SingleBulletWeapon* gun = Gun({0, 0, 0});
  // A reference no pool has filled in, which leaves the weapon without bullets while its flash
  // pool still works.
  LeanGameobjectPoolRef nowhere;
  gun->bulletPoolRef = &nowhere;
  testing::internal::CaptureStderr();
  gun->Shoot(kEnemyLayer);
  gun->Shoot(kEnemyLayer);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("bullet"), std::string::npos) << err;
  // The second search starts past the first line. If the word stands at 10 and the line ends at
  // 40, it starts at 51, just where the word would be in an identical second line, so a word
  // repeated within one message does no harm.
  EXPECT_EQ(err.find("bullet", err.find("bullet") + 1 + err.find('\n')), std::string::npos) << "once: " << err;
  EXPECT_EQ(flashes->Spawned(), 2);
  EXPECT_EQ(bullets->Total(), 0);
}

TEST_F(WeaponTest, PoolReferencesFollowThePoolAndForgetItWhenItGoes) {
  EXPECT_EQ(bulletRef.leanGameobjectPool.get(), bullets);
  engine::DestroyImmediate(bullets->gameObject());
  EXPECT_EQ(bulletRef.leanGameobjectPool.get(), nullptr) << "the asset outlives the scene's pool";
  Frames(1);
  SingleBulletWeapon* gun = Gun({0, 0, 0});
  // Captured to keep the expected complaint out of the test output; its text is not checked here.
  testing::internal::CaptureStderr();
  gun->Shoot(kEnemyLayer);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(flashes->Spawned(), 1);
}

TEST_F(WeaponTest, TriggerHelperRaisesOnlyForItsTag) {
  engine::GameObject* zone = engine::GameObject::Create("zone");
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->SetIsTrigger(true);
  auto* helper = zone->AddComponent<TriggerHelper>();
  helper->tagFilter = "Player";
  int raised = 0;
  helper->onTrigger.Add(&raised, [&raised] { ++raised; });
  // Three visitors take the same path and differ only in their tag. One event in total shows that
  // the match is exact and that "player" is not "Player".
  for (const char* tag : {"Untagged", "Player", "player"}) {
    engine::GameObject* visitor = engine::GameObject::Create(tag);
    visitor->SetTag(tag);
    visitor->transform()->SetPosition({0, 0, -3});
    visitor->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    auto* rb = visitor->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 10});
  }
  Frames(40);
  EXPECT_EQ(raised, 1);
}

TEST_F(WeaponTest, ParticleSpawnerPutsUnrotatedEffectsUnderItself) {
  engine::ObjectTemplate puff{"Puff", {}};
  engine::GameObject* go = engine::GameObject::Create("spawner");
  // Turned towards +x so that an effect inheriting the spawner's rotation would fail the identity
  // check below.
  go->transform()->SetPositionAndRotation({1, 2, 3}, engine::LookRotation({1, 0, 0}));
  auto* spawner = go->AddComponent<ParticleSpawner>();
  testing::internal::CaptureStderr();
  spawner->Spawn();  // no template: said, nothing made
  EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
  spawner->particlePrefab = &puff;
  spawner->Spawn();
  // The position is in world space: the effect is expected at (5, 0, 0), not shifted by the
  // spawner's own (1, 2, 3).
  spawner->Spawn({5, 0, 0});
  ASSERT_EQ(go->transform()->childCount(), 2);
  engine::Transform* a = go->transform()->GetChild(0);
  engine::Transform* b = go->transform()->GetChild(1);
  EXPECT_NEAR(glm::distance(a->position(), glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(b->position(), glm::vec3(5, 0, 0)), 0.0f, 1e-4f);
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(a->rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f) << "world identity";
  // The particle pool is reached through static calls and can outlive the test, while `puff` is a
  // local that ends here.
  Framework::ParticlePool::Clear();
}

}  // namespace
}  // namespace combat_test
