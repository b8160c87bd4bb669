// The particle pool reuses what it handed out; the single-instance base keeps the first.
#include "framework/SingleInstance.h"
#include "framework/pool/ParticlePool.h"
#include "tests/framework/FrameworkFixture.h"

namespace Framework::test {
namespace {

// Counts its own callbacks so that a test can tell a reused copy from a new one: a copy handed out
// twice shows awakes 1 and enables 2, while a fresh one shows awakes 1 and enables 1.
class Effect : public engine::Behaviour {
 public:
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  int awakes = 0;
  int enables = 0;
};

class PoolTest : public FrameworkTest {
 protected:
  PoolTest() {
    effect.name = "Sparks";
    effect.build = [](engine::GameObject& root) { root.AddComponent<Effect>(); };
    parent = engine::GameObject::Create("Spawner")->transform();
  }
  // The scene is cleared in the destructor body, which runs before the template and the other
  // members are destroyed.
  ~PoolTest() override { ClearScene(); }
  engine::ObjectTemplate effect;
  engine::Transform* parent = nullptr;
};

TEST_F(PoolTest, ADespawnedCopyIsHandedOutAgainPlacedAndReEnabled) {
  engine::GameObject* first = ParticlePool::Spawn(effect, {1, 2, 3}, glm::quat(1, 0, 0, 0), parent);
  engine::GameObject* second = ParticlePool::Spawn(effect, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_NE(first, second);
  ParticlePool::Despawn(first);
  // A copy filed twice could later be handed to two callers at once, so the free count must stay
  // at 1.
  ParticlePool::Despawn(first);  // twice is once
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(ParticlePool::FreeCount(effect), 1u);

  // No parent is passed this time. The copy last sat under Spawner, so the pool has to detach it
  // as well as move it.
  engine::GameObject* again = ParticlePool::Spawn(effect, {4, 5, 6}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->transform()->parent(), nullptr);
  EXPECT_NEAR(glm::distance(again->transform()->position(), glm::vec3(4, 5, 6)), 0.0f, 1e-5f);
  auto* e = again->GetComponent<Effect>();
  EXPECT_EQ(e->awakes, 1);
  EXPECT_EQ(e->enables, 2);
  EXPECT_EQ(ParticlePool::FreeCount(effect), 0u);
}

TEST_F(PoolTest, ADelayedDespawnWaitsAndADestroyedCopyIsReplaced) {
  engine::GameObject* go = ParticlePool::Spawn(effect, {0, 0, 0}, glm::quat(1, 0, 0, 0), parent);
  // At 1/60 s a frame, 3 frames make 0.05 s, short of the 0.1 s delay, and 9 frames make 0.15 s,
  // past it.
  ParticlePool::Despawn(go, 0.1f);
  Frames(3);
  EXPECT_TRUE(go->activeSelf());
  Frames(6);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(ParticlePool::FreeCount(effect), 1u);

  // The free copy still hangs under the parent it was spawned with. The pool must drop the dead
  // entry rather than hand it out, so the next Spawn builds a new object.
  engine::DestroyImmediate(parent->gameObject());  // the pooled copy goes with its parent
  EXPECT_EQ(ParticlePool::FreeCount(effect), 0u);
  engine::GameObject* fresh = ParticlePool::Spawn(effect, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetComponent<Effect>()->awakes, 1);

  // Something the pool never handed out is simply destroyed.
  engine::GameObject* stranger = engine::GameObject::Create("stranger");
  // The Ref turns false once its object is destroyed, which a raw pointer could not show.
  engine::Ref<engine::GameObject> ref(stranger);
  ParticlePool::Despawn(stranger);
  Frames(1);
  EXPECT_FALSE(ref);
}

class Manager : public SingleInstance<Manager> {};

TEST_F(FrameworkTest, TheFirstSingleInstanceKeepsTheSlotUntilItGoes) {
  EXPECT_EQ(Manager::Instance(), nullptr);
  auto* first = engine::GameObject::Create("first")->AddComponent<Manager>();
  auto* second = engine::GameObject::Create("second")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_TRUE(first->isInstance());
  EXPECT_FALSE(second->isInstance());
  engine::DestroyImmediate(first->gameObject());
  EXPECT_EQ(Manager::Instance(), nullptr) << "the slot frees; a later claim is the newcomer's";
  // The second manager does not move up by itself when the first goes; it has to ask for the slot
  // again.
  EXPECT_TRUE(second->TryClaimInstance());
  EXPECT_EQ(Manager::Instance(), second);
  engine::DestroyImmediate(second->gameObject());
}

}  // namespace
}  // namespace Framework::test
