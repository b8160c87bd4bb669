// KeepMoving stands for Bullet's setAabb of a proxy given the bounds it already has: two
// broadphases take the same moves, one re-filing the unmoved proxies, the other noting them
// with KeepMoving, and must stay alike in everything the stages decide (which proxies are
// among the moving, in which order they would be filed among the still ones, their leaves).
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/physics/internal/WorldHelpers.h"

namespace engine::physics_internal {
namespace {

constexpr int kProxies = 40;

struct Broadphase {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  std::vector<btBroadphaseProxy*> proxies;

  ~Broadphase() {
    for (btBroadphaseProxy* p : proxies) broadphase.destroyProxy(p, &dispatcher);  // not freed by the broadphase
  }
  void Add(const btVector3& lo, const btVector3& hi) {
    proxies.push_back(broadphase.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher));
  }
  int IndexOf(const btDbvtProxy* p) const {
    for (size_t i = 0; i < proxies.size(); ++i) {
      if (proxies[i] == p) return static_cast<int>(i);
    }
    return -1;
  }
  /// Each stage's list, as proxy indices from its head.
  std::vector<std::vector<int>> Stages() const {
    std::vector<std::vector<int>> stages;
    for (const btDbvtProxy* head : broadphase.m_stageRoots) {
      stages.emplace_back();
      for (const btDbvtProxy* p = head; p; p = p->links[1]) stages.back().push_back(IndexOf(p));
    }
    return stages;
  }
};

void ExpectAlike(const Broadphase& a, const Broadphase& b) {
  EXPECT_EQ(a.Stages(), b.Stages());
  EXPECT_EQ(a.broadphase.m_stageCurrent, b.broadphase.m_stageCurrent);
  EXPECT_EQ(a.broadphase.m_updates_call, b.broadphase.m_updates_call);
  EXPECT_EQ(a.broadphase.m_updates_done, b.broadphase.m_updates_done);
  EXPECT_EQ(a.broadphase.m_sets[0].m_leaves, b.broadphase.m_sets[0].m_leaves);
  for (int i = 0; i < kProxies; ++i) {
    const auto* pa = static_cast<const btDbvtProxy*>(a.proxies[i]);
    const auto* pb = static_cast<const btDbvtProxy*>(b.proxies[i]);
    ASSERT_EQ(pa->stage, pb->stage) << "proxy " << i;
    EXPECT_TRUE(pa->m_aabbMin == pb->m_aabbMin && pa->m_aabbMax == pb->m_aabbMax) << "proxy " << i;
    EXPECT_TRUE(pa->leaf->volume.Mins() == pb->leaf->volume.Mins() &&
                pa->leaf->volume.Maxs() == pb->leaf->volume.Maxs())
        << "proxy " << i;
  }
}

TEST(BroadphaseNoteTest, KeepMovingLeavesTheBroadphaseAsARefileAtTheSameBounds) {
  Broadphase refiled, noted;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> place(-10.0f, 10.0f), nudge(-0.2f, 0.2f);
  for (int i = 0; i < kProxies; ++i) {
    const btVector3 lo(place(rng), place(rng), place(rng));
    refiled.Add(lo, lo + btVector3(1, 1, 1));
    noted.Add(lo, lo + btVector3(1, 1, 1));
  }
  int kept = 0, refusedStill = 0;
  std::uniform_int_distribution<int> action(0, 5);
  for (int round = 0; round < 60; ++round) {
    for (int i = 0; i < kProxies; ++i) {
      btBroadphaseProxy* a = refiled.proxies[i];
      btBroadphaseProxy* b = noted.proxies[i];
      const int what = action(rng);
      if (what == 0) {  // moves: both re-file it
        const btVector3 d(nudge(rng), nudge(rng), nudge(rng));
        const btVector3 lo = a->m_aabbMin + d, hi = a->m_aabbMax + d;
        refiled.broadphase.setAabb(a, lo, hi, &refiled.dispatcher);
        noted.broadphase.setAabb(b, lo, hi, &noted.dispatcher);
      } else if (what <= 3) {  // stays where it is, still moving
        const btVector3 lo = a->m_aabbMin, hi = a->m_aabbMax;
        refiled.broadphase.setAabb(a, lo, hi, &refiled.dispatcher);
        if (KeepMoving(noted.broadphase, b)) {
          ++kept;
        } else {
          // Filed among the still ones: only a real refresh brings it back.
          ASSERT_EQ(static_cast<btDbvtProxy*>(b)->stage, int(btDbvtBroadphase::STAGECOUNT));
          ++refusedStill;
          noted.broadphase.setAabb(b, lo, hi, &noted.dispatcher);
        }
      }  // otherwise left alone in both: after a step it is filed among the still ones
    }
    refiled.broadphase.calculateOverlappingPairs(&refiled.dispatcher);
    noted.broadphase.calculateOverlappingPairs(&noted.dispatcher);
    SCOPED_TRACE(round);
    ExpectAlike(refiled, noted);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(kept, 100);
  EXPECT_GT(refusedStill, 10);
}

}  // namespace
}  // namespace engine::physics_internal
