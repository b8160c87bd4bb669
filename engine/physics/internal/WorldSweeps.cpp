// Sweeps: a small fast body can jump over a trigger between two steps, and Bullet's own
// continuous detection only stops solids. Such a body sweeps its colliders along the step's
// motion and reports the triggers it crossed (or, for its own triggers, what they crossed).
//
// Only pairs with a trigger on one side are swept, so a world without triggers sweeps
// nothing; otherwise one broadphase query over the body's swept bounds finds the few
// objects it could report, and each collider is swept against those alone.
#include <algorithm>

#include "engine/physics/internal/WorldHelpers.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_internal {

namespace {

struct Bounds {
  btVector3 min{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
  btVector3 max{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
  void Add(const btCollisionShape& shape, const btTransform& pose) {
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    min.setMin(lo);
    max.setMax(hi);
  }
  bool Overlaps(const btVector3& lo, const btVector3& hi) const {
    return min.x() <= hi.x() && max.x() >= lo.x() && min.y() <= hi.y() && max.y() >= lo.y() && min.z() <= hi.z() &&
           max.z() >= lo.z();
  }
};

// The objects a sweep of this body could report: another owner's, with a trigger on one
// side, on a layer some collider of the body meets.
class Reachable : public btBroadphaseAabbCallback {
 public:
  Reachable(uint32_t ownerId, bool ownTriggers, uint32_t collidesWith, std::vector<const btBroadphaseProxy*>& out)
      : _ownerId(ownerId), _ownTriggers(ownTriggers), _collidesWith(collidesWith), _out(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const ObjectInfo* other = InfoOf(proxy);
    if (other && other->ownerId != _ownerId && (_ownTriggers || other->trigger) && (_collidesWith & other->layerBits)) {
      _out.push_back(proxy);
    }
    return true;
  }

 private:
  uint32_t _ownerId;
  bool _ownTriggers;
  uint32_t _collidesWith;
  std::vector<const btBroadphaseProxy*>& _out;
};

class TriggerSweep : public btCollisionWorld::ConvexResultCallback {
 public:
  TriggerSweep(const ColliderRecord& self, std::vector<ColliderRecord*>& hits) : _self(self), _hits(hits) {}
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    ColliderRecord* other = ColliderOf(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (other && (_self.trigger || other->trigger) && ((_self.collidesWith >> other->layer) & 1u)) {
      _hits.push_back(other);
    }
    return m_closestHitFraction;  // unchanged: every crossing counts, not only the first
  }

 private:
  const ColliderRecord& _self;
  std::vector<ColliderRecord*>& _hits;
};

}  // namespace

void WorldImpl::SweepFastBody(const BodyRecord& b) {
  if (_placedTriggers == 0) return;  // nothing anywhere that a sweep could report
  const btTransform& post = b.body->getWorldTransform();
  bool ownTriggers = false;
  Bounds swept;
  uint32_t collidesWith = 0;
  for (const ColliderRecord* c : b.colliders) {
    swept.Add(*c->shape, b.prePose * c->localPose);
    swept.Add(*c->shape, post * c->localPose);
    collidesWith |= c->collidesWith;
    ownTriggers = ownTriggers || c->trigger;
  }
  std::vector<const btBroadphaseProxy*>& reachable = _sweepReachable;
  reachable.clear();
  Reachable gather(b.id, ownTriggers, collidesWith, reachable);
  _broadphase->aabbTest(swept.min, swept.max, gather);
  if (reachable.empty()) return;

  std::vector<ColliderRecord*>& hits = _sweepScratch;
  for (ColliderRecord* c : b.colliders) {
    if (!c->shape->isConvex()) continue;
    const btTransform from = b.prePose * c->localPose, to = post * c->localPose;
    Bounds mine;
    mine.Add(*c->shape, from);
    mine.Add(*c->shape, to);
    hits.clear();
    TriggerSweep sweep(*c, hits);
    for (const btBroadphaseProxy* proxy : reachable) {
      const ObjectInfo* other = InfoOf(proxy);
      if (!(c->trigger || other->trigger) || !(c->collidesWith & other->layerBits)) continue;
      if (!mine.Overlaps(proxy->m_aabbMin, proxy->m_aabbMax)) continue;
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      btCollisionWorld::objectQuerySingle(static_cast<const btConvexShape*>(c->shape.get()), from, to, object,
                                          object->getCollisionShape(), object->getWorldTransform(), sweep, 0.0f);
    }
    for (ColliderRecord* h : hits) _sweepHits.push_back({c, h});
  }
}

}  // namespace engine::physics_internal
