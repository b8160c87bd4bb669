// The pool manager: pools built on the first frame, the copy free longest handed out,
// growth by one, take-back at the end of the free list, and what callers get wrong.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "game/services/PoolManager.h"
#include "game/services/PoolManagerSettings.h"

namespace {

using Tarnkit::PoolManager;
using Tarnkit::PoolObject;

// A pool object that counts its Init and Clear calls and then passes them on to the base class, so
// the pool sees the normal behaviour while the tests can tell how often each was called.
class CountingPoolObject : public PoolObject {
 public:
  void Init() override {
    ++inits;
    PoolObject::Init();
  }
  void Clear() override {
    ++clears;
    PoolObject::Clear();
  }
  int inits = 0;
  int clears = 0;
};

// Makes a shared, read-only template. With withPoolObject false the root has no PoolObject, which
// the manager must refuse.
std::shared_ptr<const engine::ObjectTemplate> Template(const std::string& name, bool withPoolObject = true) {
  return std::make_shared<const engine::ObjectTemplate>(engine::ObjectTemplate{
      name, [withPoolObject](engine::GameObject& root) {
        if (withPoolObject) root.AddComponent<CountingPoolObject>();
      }});
}

class PoolManagerTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  Tarnkit::PoolManagerSettings settings;

  // The settings are assigned before the tick, because the first frame reads them to build the
  // pools. Until then there is nothing to get.
  PoolManager* Build() {
    auto* manager = engine::GameObject::Create("Pools")->AddComponent<PoolManager>();
    manager->poolSettings = &settings;
    engine.Tick(1.0f / 60.0f);  // the first frame builds the pools
    return manager;
  }
};

TEST_F(PoolManagerTest, GetAndReturnSequencesHandOutTheCopyFreeLongest) {
  // Steps: "g" gets a copy and names it with the next letter, "rX" returns copy X; after
  // each get the name of the copy handed out (its creation order, 0 first) is recorded.
  struct Case {
    const char* what;
    int start;
    std::vector<std::string> steps;
    std::vector<int> handedOut;  // creation index of each copy got, in order
    int copiesAfter;
    int freeAfter;
  };
  // The free copies form a queue: gets take from the front and returns go to the back. With three
  // copies, "g g" leaves [2], "rA" makes it [2, 0], and the next get hands out 2 with 0 still
  // free. With two copies and "g rA rA" the list is [1, 0], not [1, 0, 0], so the next gets give 1
  // and then 0.
  const Case cases[] = {
      {"gets take the copies in creation order", 3, {"g", "g", "g"}, {0, 1, 2}, 3, 0},
      {"the fourth get grows the pool by one", 3, {"g", "g", "g", "g"}, {0, 1, 2, 3}, 4, 0},
      {"a returned copy waits behind those free before it", 3, {"g", "g", "rA", "g"}, {0, 1, 2}, 3, 1},
      {"with two copies the returned one comes back", 2, {"g", "g", "rA", "g"}, {0, 1, 0}, 2, 0},
      {"an empty pool makes its first copy on the first get", 0, {"g"}, {0}, 1, 0},
      {"a second return of one copy does nothing", 2, {"g", "rA", "rA", "g", "g"}, {0, 1, 0}, 2, 0},
      {"returns bring every copy back", 2, {"g", "g", "rB", "rA", "g"}, {0, 1, 1}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.pools = {{.poolName = "Shots", .poolPrefab = Template("Shot"), .startPoolQuantity = c.start}};
    PoolManager* manager = Build();
    ASSERT_EQ(manager->pools.size(), 1u);
    std::map<engine::GameObject*, int> order;  // copy -> creation index
    // Turns a copy into its creation index. The first time a copy is seen its place among the
    // holder's children is looked up; later calls read the stored number.
    auto indexOf = [&](PoolObject* p) {
      auto [it, added] = order.emplace(p->gameObject(), 0);
      if (added) {
        // Creation order = the holder's child order.
        engine::Transform* holder = manager->pools[0].poolParent.get();
        for (int i = 0; i < holder->childCount(); ++i) {
          if (holder->GetChild(i) == p->transform()) it->second = i;
        }
      }
      return it->second;
    };
    std::vector<PoolObject*> got;
    std::vector<int> handedOut;
    for (const std::string& step : c.steps) {
      if (step == "g") {
        PoolObject* p = manager->GetFromPool(0);
        ASSERT_NE(p, nullptr);
        // The pool does not switch a copy on, so that is left to the caller.
        EXPECT_FALSE(p->gameObject()->activeSelf()) << "handed out switched off, as Init left it";
        got.push_back(p);
        handedOut.push_back(indexOf(p));
      } else {
        // The letter gives the index into the copies got so far: "rB" returns got[1]. at() throws
        // if a step names a copy that was never got.
        manager->SendBackToPool(got.at(static_cast<size_t>(step[1] - 'A')));
      }
    }
    EXPECT_EQ(handedOut, c.handedOut);
    const PoolManager::Pool& pool = manager->pools[0];
    // Copies stay children of the holder while they are in use, so the child count is the total
    // and not only the free ones.
    EXPECT_EQ(pool.poolParent->childCount(), c.copiesAfter);
    EXPECT_EQ(static_cast<int>(pool.poolAvailable.size()), c.freeAfter);
    EXPECT_EQ(pool.poolAvailable.size() + pool.poolUnAvailable.size(), static_cast<size_t>(c.copiesAfter))
        << "every copy sits in exactly one list";
    int inits = 0;
    for (int i = 0; i < pool.poolParent->childCount(); ++i) {
      inits += pool.poolParent->GetChild(i)->gameObject()->GetComponent<CountingPoolObject>()->inits;
    }
    // Returning and getting a copy again must not run Init a second time; the sum over all copies
    // equals their number only then.
    EXPECT_EQ(inits, c.copiesAfter) << "Init runs once per copy";
    // Each case builds a manager of its own, so the old one is removed before the next case
    // starts.
    engine::DestroyImmediate(manager->gameObject());
  }
}

TEST_F(PoolManagerTest, PoolsAreFoundByIdAndNameAndTheSettingsStayUntouched) {
  settings.pools = {{.poolName = "Coins", .poolPrefab = Template("Coin"), .startPoolQuantity = 3},
                    {.poolName = "Smoke", .poolPrefab = Template("Smoke"), .startPoolQuantity = 1}};
  PoolManager* manager = Build();
  EXPECT_EQ(PoolManager::Instance, manager);
  ASSERT_EQ(manager->pools.size(), 2u);
  EXPECT_EQ(manager->pools[0].poolParent->childCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(manager->pools[0].poolParent->GetChild(i)->gameObject()->activeSelf());
  // The manager works on its own pool entries. The settings asset may be used again, so the lists
  // in it must stay empty.
  EXPECT_TRUE(settings.pools[0].poolAvailable.empty()) << "the asset's lists are never filled";
  EXPECT_EQ(manager->poolsParent->gameObject()->name(), "poolsParent");

  EXPECT_EQ(manager->GetFromPool("Smoke")->gameObject()->name(), "Smoke");
  // Names are compared with case, so "smoke" matches nothing and falls back to pool 0, the coins.
  // An index out of range has no such fall-back and gives null.
  EXPECT_EQ(manager->GetFromPool("smoke")->gameObject()->name(), "Coin") << "exact names; else pool 0";
  EXPECT_EQ(manager->GetFromPool(2), nullptr);
  EXPECT_EQ(manager->GetFromPool(-1), nullptr);

  // A copy the manager never handed out is left alone.
  PoolObject* free = manager->pools[0].poolAvailable.front().get();
  // Switched on first, so that a take-back that turned it off would show. The zero clears below
  // tell that the copy was not cleared either.
  free->gameObject()->SetActive(true);
  manager->SendBackToPool(free);
  EXPECT_TRUE(free->gameObject()->activeSelf());
  EXPECT_EQ(static_cast<CountingPoolObject*>(free)->clears, 0);
}

TEST_F(PoolManagerTest, ACopyDestroyedByItsCallerIsDroppedAndABadTemplateIsRefused) {
  settings.pools = {{.poolName = "Shots", .poolPrefab = Template("Shot"), .startPoolQuantity = 2},
                    {.poolName = "Bare", .poolPrefab = Template("Bare", false), .startPoolQuantity = 2}};
  // Capturing starts before the pools are built, because the complaint about the bare template may
  // already come then.
  testing::internal::CaptureStderr();
  PoolManager* manager = Build();
  PoolObject* a = manager->GetFromPool(0);
  // Destroy only marks the object until the frame ends, so the next get runs while the copy still
  // exists and must not trip over it.
  engine::Destroy(a->gameObject());  // pending until the frame ends: already gone for the pool
  PoolObject* b = manager->GetFromPool(0);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  engine.Tick(1.0f / 60.0f);
  manager->SendBackToPool(b);  // walks the lists the destroyed copy was in
  // The return moves b to the free list and drops the entry of the destroyed copy, which leaves no
  // copy in use and one free.
  EXPECT_EQ(manager->pools[0].poolUnAvailable.size(), 0u);
  EXPECT_EQ(manager->pools[0].poolAvailable.size(), 1u);
  // This get takes b, the only free copy. The one after it finds the list empty and has to make a
  // new copy.
  ASSERT_NE(manager->GetFromPool(0), nullptr);
  ASSERT_NE(manager->GetFromPool(0), nullptr) << "grows past the lost copy";

  // Asked twice on purpose: each request is refused, yet the message must come only once.
  EXPECT_EQ(manager->GetFromPool("Bare"), nullptr);
  EXPECT_EQ(manager->GetFromPool("Bare"), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(manager->pools[1].poolParent->childCount(), 0) << "refused copies are not kept";
  const std::string message = "pool 'Bare': the template's root has no PoolObject";
  ASSERT_NE(said.find(message), std::string::npos) << said;
  // The second search starts one character after the first hit, so finding nothing means the
  // message was not repeated.
  EXPECT_EQ(said.find(message, said.find(message) + 1), std::string::npos) << "said once: " << said;
}

}  // namespace
