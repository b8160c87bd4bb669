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

// The objects a sweep of this body could report: another owner's trigger on a layer that
// some collider of the body meets, or anything of another owner on a layer that one of the
// body's triggers meets. (Each collider then keeps the pairs it makes itself.)
class Reachable : public btBroadphaseAabbCallback {
 public:
  Reachable(uint32_t ownerId, uint32_t rows, uint32_t triggerRows, std::vector<const btBroadphaseProxy*>& out)
      : _ownerId(ownerId), _rows(rows), _triggerRows(triggerRows), _out(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const ObjectInfo* other = InfoOf(proxy);
    if (other && other->ownerId != _ownerId &&
        (((other->trigger ? _rows : _triggerRows) & other->layerBits) != 0)) {
      _out.push_back(proxy);
    }
    return true;
  }

 private:
  uint32_t _ownerId;
  uint32_t _rows;         // the matrix rows of all its colliders
  uint32_t _triggerRows;  // of its triggers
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
  // First by the layers alone: a body whose colliders meet no one else's trigger, and whose
  // triggers (if any) meet no one else's collider, sweeps nothing (a coin's, or a group's
  // whose units meet only the bullets of a fight yet to come).
  uint32_t rows = 0, triggerRows = 0;
  int own[32] = {}, ownTriggers[32] = {};
  for (const ColliderRecord* c : b.colliders) {
    rows |= c->collidesWith;
    ++own[c->layer];
    if (c->trigger) {
      triggerRows |= c->collidesWith;
      ++ownTriggers[c->layer];
    }
  }
  uint32_t reported = 0;
  for (int layer = 0; layer < 32; ++layer) {
    const uint32_t bit = 1u << layer;
    if ((rows & bit) && _placedTriggersOnLayer[layer] > ownTriggers[layer]) reported |= bit;
    if ((triggerRows & bit) && _placedOnLayer[layer] > own[layer]) reported |= bit;
  }
  if (reported == 0) return;

  const btTransform& post = b.body->getWorldTransform();
  Bounds swept;
  for (const ColliderRecord* c : b.colliders) {
    swept.Add(*c->shape, b.prePose * c->localPose);
    swept.Add(*c->shape, post * c->localPose);
  }
  std::vector<const btBroadphaseProxy*>& reachable = _sweepReachable;
  reachable.clear();
  Reachable gather(b.id, rows, triggerRows, reachable);
  _broadphase->aabbTest(swept.min, swept.max, gather);
  if (reachable.empty()) return;

  std::vector<ColliderRecord*>& hits = _sweepScratch;
  for (ColliderRecord* c : b.colliders) {
    if (!c->shape->isConvex()) continue;
    btTransform from, to;
    Bounds mine;
    bool posed = false;  // its path, worked out for the first object it may pair with
    hits.clear();
    TriggerSweep sweep(*c, hits);
    for (const btBroadphaseProxy* proxy : reachable) {
      const ObjectInfo* other = InfoOf(proxy);
      if (!(c->trigger || other->trigger) || !(c->collidesWith & other->layerBits)) continue;
      if (!posed) {
        from = b.prePose * c->localPose;
        to = post * c->localPose;
        mine.Add(*c->shape, from);
        mine.Add(*c->shape, to);
        posed = true;
      }
      if (!mine.Overlaps(proxy->m_aabbMin, proxy->m_aabbMax)) continue;
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      btCollisionWorld::objectQuerySingle(static_cast<const btConvexShape*>(c->shape.get()), from, to, object,
                                          object->getCollisionShape(), object->getWorldTransform(), sweep, 0.0f);
    }
    for (ColliderRecord* h : hits) _sweepHits.push_back({c, h});
  }
}

}  // namespace engine::physics_internal
