// Our pair cache takes a static proxy's pairs out without walking them all; what it leaves
// must be what Bullet's own cache leaves, in the same order, and the pairs' algorithms must
// be freed in the same order (a freed algorithm's manifold takes the last one's place in the
// dispatcher's list). Two caches get the same pairs, lose the same proxies, and are compared.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/physics/internal/PairCache.h"

namespace engine::physics_internal {
namespace {

// An algorithm that only says who it is when the dispatcher frees it.
class TaggedAlgorithm : public btCollisionAlgorithm {
 public:
  TaggedAlgorithm(const btCollisionAlgorithmConstructionInfo& info, int tag) : btCollisionAlgorithm(info), tag(tag) {}
  void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                        btManifoldResult*) override {}
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray&) override {}
  int tag;
};

class RecordingDispatcher : public btCollisionDispatcher {
 public:
  explicit RecordingDispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) {}
  void freeCollisionAlgorithm(void* p) override {
    freed.push_back(static_cast<TaggedAlgorithm*>(p)->tag);  // destroyed already, not yet freed
    ::operator delete(p);
  }
  std::vector<int> freed;
};

struct Side {
  explicit Side(bool ours) {
    if (ours) {
      auto mine = std::make_unique<PairCache>();
      mine->SetMovingObjects(&moving);
      cache = std::move(mine);
    } else {
      cache = std::make_unique<btHashedOverlappingPairCache>();
    }
  }
  ~Side() {
    // What is left goes without the dispatcher's bookkeeping.
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      if (pairs[i].m_algorithm) {
        pairs[i].m_algorithm->~btCollisionAlgorithm();
        ::operator delete(pairs[i].m_algorithm);
      }
    }
  }
  void Pair(int a, int b, int tag) {
    btBroadphasePair* p = cache->addOverlappingPair(&proxies[a], &proxies[b]);
    ASSERT_NE(p, nullptr);
    btCollisionAlgorithmConstructionInfo info(&dispatcher, 0);
    if (tag % 3 != 0) p->m_algorithm = new TaggedAlgorithm(info, tag);  // some pairs have none yet
  }
  // As the world takes a proxy out of its broadphase.
  void Remove(int i) {
    cache->cleanProxyFromPairs(&proxies[i], &dispatcher);
    cache->removeOverlappingPairsContainingProxy(&proxies[i], &dispatcher);
  }
  std::vector<int> PairIds() const {
    std::vector<int> out;
    const btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      out.push_back(pairs[i].m_pProxy0->getUid());
      out.push_back(pairs[i].m_pProxy1->getUid());
    }
    return out;
  }

  btDefaultCollisionConfiguration config;
  RecordingDispatcher dispatcher{&config};
  btCollisionObjectArray moving;
  std::vector<btCollisionObject> objects;
  std::vector<btBroadphaseProxy> proxies;
  std::unique_ptr<btOverlappingPairCache> cache;
};

struct Case {
  const char* name;
  int movers, statics;
  bool removeMovers;  // a moving proxy taken out too (the walk, on both sides)
};

class PairCacheTest : public ::testing::TestWithParam<Case> {};

TEST_P(PairCacheTest, LeavesThePairsAndFreesTheAlgorithmsAsBulletsWalk) {
  const Case& c = GetParam();
  size_t freed = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    Side bullet(false), ours(true);
    for (Side* s : {&bullet, &ours}) {
      const int n = c.movers + c.statics;
      s->objects.resize(n);
      s->proxies.resize(n);
      for (int i = 0; i < n; ++i) {
        btBroadphaseProxy& p = s->proxies[i];
        p.m_clientObject = &s->objects[i];
        p.m_uniqueId = 1 + (i * 7919) % n;  // ids not in the order of making
        p.m_collisionFilterGroup = p.m_collisionFilterMask = -1;
        if (i < c.movers) {
          s->objects[i].setWorldArrayIndex(i);
          s->objects[i].setBroadphaseHandle(&p);
          s->moving.push_back(&s->objects[i]);
        }
      }
    }
    // Static proxies pair with some of the movers, the movers with one another, in a
    // shuffled order; then statics (and maybe movers) leave one by one.
    std::mt19937 rng(seed);
    std::vector<std::pair<int, int>> pairs;
    for (int m = 0; m < c.movers; ++m) {
      for (int o = 0; o < c.movers + c.statics; ++o) {
        if (o != m && (o < m ? false : rng() % 3 != 0)) pairs.emplace_back(rng() % 2 ? m : o, rng() % 2 ? o : m);
      }
    }
    std::shuffle(pairs.begin(), pairs.end(), rng);
    for (size_t i = 0; i < pairs.size(); ++i) {
      if (pairs[i].first == pairs[i].second) continue;
      bullet.Pair(pairs[i].first, pairs[i].second, static_cast<int>(i));
      ours.Pair(pairs[i].first, pairs[i].second, static_cast<int>(i));
    }
    std::vector<int> leaving;
    for (int i = c.movers; i < c.movers + c.statics; i += 1 + static_cast<int>(rng() % 3)) leaving.push_back(i);
    if (c.removeMovers) leaving.insert(leaving.begin() + static_cast<long>(leaving.size() / 2), 0);
    for (const int i : leaving) {
      bullet.Remove(i);
      ours.Remove(i);
      ASSERT_EQ(ours.PairIds(), bullet.PairIds()) << "seed " << seed << ", proxy " << i;
      ASSERT_EQ(ours.dispatcher.freed, bullet.dispatcher.freed) << "seed " << seed << ", proxy " << i;
    }
    freed += bullet.dispatcher.freed.size();
  }
  EXPECT_GT(freed, 0u);
}

INSTANTIATE_TEST_SUITE_P(Removals, PairCacheTest,
                         ::testing::Values(Case{"OneMoverManyStatics", 1, 80, false},
                                           Case{"FewMovers", 3, 120, false},
                                           Case{"MoverTakenOutBetween", 3, 120, true},
                                           Case{"ManyMovers", 8, 12, false},
                                           Case{"WalkedWhenLookupsCostMore", 4, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::physics_internal
