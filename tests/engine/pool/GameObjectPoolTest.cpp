/*
 * Exercises a pool that builds copies from a template on demand, up to a capacity, and then hands
 * out again the copy that has been out longest. The fixture's template numbers each copy it
 * builds, so a test can tell a reused copy from a new one, and its parts write the spawn and
 * despawn hooks they hear to a shared log. Spawn prefers a parked copy, then a new one, and only a
 * full pool takes back one still in use. The prefab and capacity must be set before the first
 * Spawn, which fixes the capacity.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/pool/IPoolable.h"

namespace {

using engine::GameObject;
using engine::GameObjectPool;

// Points at the running fixture's log and is null between tests, when hooks write nothing.
std::vector<std::string>* g_log = nullptr;  // hooks of every Hooked part, in call order

/// Writes "<object>.<part>:<hook>" for each hook it hears.
class Hooked : public engine::Behaviour, public engine::IPoolable {
 public:
  explicit Hooked(std::string part) : _part(std::move(part)) {}
  void OnSpawn() override { Write("spawn"); }
  void OnDespawn() override { Write("despawn"); }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  // Counts how often the part was switched on and off, which shows whether a reuse went through an
  // inactive state.
  int enables = 0;
  int disables = 0;

 private:
  void Write(const char* hook) {
    // The name is taken from the top of the hierarchy. A copy parked under the pool would
    // therefore log the pool's name, so the expected texts also require the despawn hook to run
    // before parking and the spawn hook after leaving the pool.
    if (g_log) g_log->push_back(transform()->root()->gameObject()->name() + "." + _part + ":" + hook);
  }
  std::string _part;
};

class PoolTest : public ::testing::Test {
 protected:
  // Declared first, so it is destroyed last, after the log and the template.
  engine::Engine engine;
  std::vector<std::string> log;
  // Grows by one for each copy the template builds; reuse leaves it alone.
  int made = 0;
  // A root with a hook, and an inactive child with one: both must hear every hand-out.
  engine::ObjectTemplate shot{"Shot", [this](GameObject& root) {
                                root.SetName("shot" + std::to_string(made++));
                                root.AddComponent<Hooked>("root");
                                GameObject* child = GameObject::Create("spark", root.transform());
                                child->AddComponent<Hooked>("child");
                                child->SetActive(false);
                              }};

  PoolTest() { g_log = &log; }
  // The log is detached before the members are destroyed. The vector goes before the engine, so a
  // hook run while the engine ends must not find it.
  ~PoolTest() override { g_log = nullptr; }

  // Falls back to the fixture's template when prefab is null, so a pool without a prefab has to be
  // built by hand.
  GameObjectPool* MakePool(int capacity, const engine::ObjectTemplate* prefab = nullptr) {
    GameObject* go = GameObject::Create("Pool");
    auto* pool = go->AddComponent<GameObjectPool>();
    pool->prefab = prefab ? prefab : &shot;
    pool->capacity = capacity;
    return pool;
  }
  // glm's quaternion constructor takes w first, so this is the identity rotation.
  GameObject* Spawn(GameObjectPool* pool) { return pool->Spawn(glm::vec3(0.0f), glm::quat(1, 0, 0, 0)); }
};

TEST_F(PoolTest, MakesCopiesLazilyThenHandsOutTheOldestStillOut) {
  GameObjectPool* pool = MakePool(3);
  // Adding the component and setting it up builds nothing; copies come with the first Spawn calls.
  EXPECT_EQ(pool->Total(), 0);
  GameObject* a = Spawn(pool);
  GameObject* b = Spawn(pool);
  EXPECT_EQ(pool->Total(), 2);
  GameObject* c = Spawn(pool);
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(pool->Total(), 3);
  EXPECT_EQ(pool->Spawned(), 3);

  // Full: a is the oldest out, then b (a is newest again after its reuse).
  EXPECT_EQ(Spawn(pool), a);
  EXPECT_EQ(Spawn(pool), b);
  EXPECT_EQ(Spawn(pool), c);
  EXPECT_EQ(Spawn(pool), a);
  EXPECT_EQ(pool->Total(), 3);
  EXPECT_EQ(pool->Spawned(), 3);
  EXPECT_EQ(made, 3);
}

TEST_F(PoolTest, DespawnedCopiesComeBackBeforeNewOnesAreMade) {
  GameObjectPool* pool = MakePool(4);
  GameObject* a = Spawn(pool);
  GameObject* b = Spawn(pool);
  pool->Despawn(a);
  EXPECT_FALSE(a->activeSelf());
  // A returned copy is parked as an inactive child of the pool.
  EXPECT_EQ(a->transform()->parent(), pool->transform());
  EXPECT_EQ(pool->Spawned(), 1);
  EXPECT_EQ(pool->Total(), 2);

  // The parked copy is preferred although the pool still has room for two new ones.
  EXPECT_EQ(Spawn(pool), a);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(made, 2);
  // b is now the oldest out; a despawned copy is never "oldest out".
  pool->Despawn(b);
  Spawn(pool);  // b again
  Spawn(pool);  // new
  Spawn(pool);  // new
  EXPECT_EQ(made, 4);
  // After its return a went out again before b did, so the order out is a, b and the two new ones,
  // and a is the next to be reused.
  EXPECT_EQ(Spawn(pool), a);
}

TEST_F(PoolTest, HooksRunOnTheWholeTreeInHierarchyOrder) {
  GameObjectPool* pool = MakePool(1);
  GameObject* a = Spawn(pool);
  EXPECT_EQ(log, (std::vector<std::string>{"shot0.root:spawn", "shot0.child:spawn"}));
  log.clear();

  // Reused while still out: it hears the despawn, then the spawn, and stays active.
  auto* root = a->GetComponent<Hooked>();
  // Taken before the reuse, because the first Spawn may already have switched the part on.
  const int enables = root->enables;
  const int disables = root->disables;
  EXPECT_EQ(Spawn(pool), a);
  EXPECT_EQ(log, (std::vector<std::string>{"shot0.root:despawn", "shot0.child:despawn", "shot0.root:spawn",
                                           "shot0.child:spawn"}));
  // Unchanged counts show that the copy was not switched off and on between the two hooks.
  EXPECT_EQ(root->disables, disables);
  EXPECT_EQ(root->enables, enables);
  log.clear();

  // One that switched itself off is switched on again when handed out.
  a->SetActive(false);
  EXPECT_EQ(Spawn(pool), a);
  EXPECT_TRUE(a->activeInHierarchy());
  log.clear();

  pool->Despawn(a);
  pool->Despawn(a);  // already back: nothing more
  EXPECT_EQ(log, (std::vector<std::string>{"shot0.root:despawn", "shot0.child:despawn"}));
}

TEST_F(PoolTest, PlacesCopiesUnderTheParentOrAtTheRoot) {
  GameObjectPool* pool = MakePool(2);
  // The pool is moved and turned so that a copy placed relative to it would land visibly wrong.
  pool->transform()->SetPosition({100, 0, 0});
  pool->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  GameObject* muzzle = GameObject::Create("muzzle");
  muzzle->transform()->SetPosition({5, 1, 0});
  const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));

  GameObject* flash = pool->Spawn({5, 1, 0}, turn, muzzle->transform());
  EXPECT_EQ(flash->transform()->parent(), muzzle->transform());
  EXPECT_NEAR(glm::distance(flash->transform()->position(), glm::vec3(5, 1, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(flash->transform()->rotation(), turn), 1.0f, 1e-5f);

  // With no rotation given, the copy takes the pool's own local rotation, and with no parent it
  // goes to the root, not under the pool.
  GameObject* fx = pool->Spawn({1, 2, 3});
  EXPECT_EQ(fx->transform()->parent(), nullptr);
  EXPECT_NEAR(glm::distance(fx->transform()->position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(fx->transform()->rotation(), pool->transform()->localRotation())), 1.0f, 1e-5f);

  // The first copy, reused without a parent, leaves the muzzle for the root.
  EXPECT_EQ(pool->Spawn({7, 0, 0}), flash);
  EXPECT_EQ(flash->transform()->parent(), nullptr);
  EXPECT_EQ(muzzle->transform()->childCount(), 0);
  EXPECT_NEAR(glm::distance(flash->transform()->position(), glm::vec3(7, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(PoolTest, ACopyDestroyedElsewhereLeavesThePool) {
  GameObjectPool* pool = MakePool(2);
  GameObject* a = Spawn(pool);
  GameObject* b = Spawn(pool);
  // Destroyed without telling the pool, whose counts must still drop at once.
  engine::DestroyImmediate(a);
  EXPECT_EQ(pool->Total(), 1);
  EXPECT_EQ(pool->Spawned(), 1);
  // The dead slot is the oldest: it is filled with a new copy, not handed out dead.
  GameObject* c = Spawn(pool);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, b);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(pool->Total(), 2);
  // The replacement c counts as newer than b, so b is now the oldest out.
  EXPECT_EQ(Spawn(pool), b);

  // Destroyed while parked.
  pool->Despawn(c);
  // The pool would look among its parked copies first, so it has to notice that this one is gone
  // and build another.
  engine::DestroyImmediate(c);
  GameObject* d = Spawn(pool);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->activeInHierarchy());
  EXPECT_EQ(pool->Total(), 2);
}

TEST_F(PoolTest, CopiesGoWithThePool) {
  GameObjectPool* pool = MakePool(3);
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  engine::Ref<GameObject> out = Spawn(pool);
  engine::Ref<GameObject> parked = Spawn(pool);
  pool->Despawn(parked.get());
  // The parked copy is a child of the pool and would go with it anyway. The other stands at the
  // root, so the pool itself must destroy it.
  engine::DestroyImmediate(pool->gameObject());
  EXPECT_FALSE(out);
  EXPECT_FALSE(parked);
}

TEST_F(PoolTest, BadSettingsSpawnNothing) {
  struct Case {
    const char* what;
    bool prefab;
    int capacity;
  };
  for (const Case& c : {Case{"no prefab", false, 4}, Case{"capacity 0", true, 0}, Case{"capacity -3", true, -3}}) {
    SCOPED_TRACE(c.what);
    GameObject* go = GameObject::Create("BadPool");
    // Set up by hand, since MakePool would replace the missing prefab with the fixture's template.
    auto* pool = go->AddComponent<GameObjectPool>();
    pool->prefab = c.prefab ? &shot : nullptr;
    pool->capacity = c.capacity;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Spawn(pool), nullptr);
    EXPECT_EQ(pool->Spawn(glm::vec3(1.0f)), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    // The message must name the pool's object, so that the wrongly set one can be found in a
    // scene.
    EXPECT_NE(err.find("BadPool"), std::string::npos) << err;
    EXPECT_EQ(pool->Total(), 0);
    // Accepted without effect, so a caller may pass on the null that a failed Spawn gave it.
    pool->Despawn(nullptr);
  }
}

TEST_F(PoolTest, CapacityIsFixedAtTheFirstSpawn) {
  GameObjectPool* pool = MakePool(1);
  GameObject* a = Spawn(pool);
  pool->capacity = 5;
  testing::internal::CaptureStderr();
  // The raised capacity has no effect: the pool still holds one copy, hands it out again and says
  // so on stderr.
  EXPECT_EQ(Spawn(pool), a);
  EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
  EXPECT_EQ(pool->Total(), 1);
}

TEST_F(PoolTest, PreloadMakesParkedCopiesOnTheFirstFrame) {
  GameObjectPool* pool = MakePool(3);
  pool->preload = 5;  // more than the capacity: capped
  // Preloading waits for the first frame, so prefab, capacity and preload can be set after the
  // component is added.
  engine.Tick(1.0f / 60.0f);
  EXPECT_EQ(pool->Total(), 3);
  EXPECT_EQ(pool->Spawned(), 0);
  // Building and parking a copy is neither a spawn nor a despawn, so the parts hear nothing until
  // the first hand-out.
  EXPECT_TRUE(log.empty());
  GameObject* a = Spawn(pool);
  EXPECT_TRUE(a->activeInHierarchy());
  // Still three, so the Spawn took a preloaded copy.
  EXPECT_EQ(made, 3);
}

TEST_F(PoolTest, DespawnOfAStrangerIsRefused) {
  GameObjectPool* pool = MakePool(2);
  Spawn(pool);
  GameObject* stranger = GameObject::Create("stranger");
  testing::internal::CaptureStderr();
  // An object the pool did not make is left active and where it is, the count of copies out does
  // not change, and the message names the object.
  pool->Despawn(stranger);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("stranger"), std::string::npos);
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_EQ(pool->Spawned(), 1);
}

}  // namespace
