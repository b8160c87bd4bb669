// Queries of the physics world: sphere overlaps and rays.
#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldHelpers.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_internal {

namespace {
// The longest ray a query casts; beyond it floats lose the arena's detail anyway.
constexpr float kMaxRayLength = 1e5f;
}  // namespace

// ---------------------------------------------------------------------------------------
// Queries

void WorldImpl::OverlapSphere(glm::vec3 center, float radius, int layerMask, bool hitTriggers,
                              std::vector<Ref<Collider>>& out) {
  // Runs before the probe is built, so colliders moved or flagged since the last step are found
  // where they are now, even if no step follows.
  Sync();
  // Triggers carried by bodies may lag behind them. Only those on the queried layers are moved up,
  // and none when the filters below would drop triggers anyway.
  if (hitTriggers) CatchUpTriggers(static_cast<uint32_t>(layerMask));
  // One sphere shape serves all queries and is resized each time; a zero or negative radius
  // becomes a tiny sphere that still works as a point test.
  _querySphere->setUnscaledRadius(std::max(radius, 1e-6f));
  btCollisionObject probe;
  probe.setCollisionShape(_querySphere.get());
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

  struct Collect : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    uint32_t mask = 0;
    bool triggers = true;
    std::vector<ColliderRecord*>& hits;
    explicit Collect(std::vector<ColliderRecord*>& h) : hits(h) {}
    // A coarse test on the whole object: one with solids on layers 3 and 5 passes a mask for layer
    // 3 alone, so addSingleResult must check the layer of the collider actually hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const ObjectInfo* info = InfoOf(proxy);
      return info && (triggers || !info->trigger) && (info->layerBits & mask) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      // Bullet may hand over the pair in either order, and the child index has to come from the
      // same side as the other object.
      const bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
      // A compound's child arrives with its own shape; fall back on the child index.
      auto* c = static_cast<ColliderRecord*>(other->getCollisionShape()->getUserPointer());
      if (!c) c = ColliderOf(other->getCollisionObject(), probeFirst ? index1 : index0);
      // A positive distance is a gap, not a touch. A released collider has no component until a
      // sync frees its record.
      if (c && c->component && cp.getDistance() <= 0.0f && ((mask >> c->layer) & 1u) && (triggers || !c->trigger)) {
        hits.push_back(c);
      }
      return 0;
    }
  } collect(_queryHits);
  _queryHits.clear();
  collect.probe = &probe;
  collect.mask = static_cast<uint32_t>(layerMask);
  collect.triggers = hitTriggers;
  _world->contactTest(&probe, collect);

  // A collider is pushed once per contact point. Sorting by id puts repeats side by side for
  // unique and gives creation order: ids 7, 3, 7 end as 3, 7.
  std::sort(collect.hits.begin(), collect.hits.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
  collect.hits.erase(std::unique(collect.hits.begin(), collect.hits.end()), collect.hits.end());
  for (ColliderRecord* c : collect.hits) out.emplace_back(c->component);
}

bool WorldImpl::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                        bool hitTriggers) {
  Sync();
  if (hitTriggers) CatchUpTriggers(static_cast<uint32_t>(layerMask));
  // An infinite maxDistance is cut here too, which keeps the end point finite.
  const float length = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + glm::normalize(direction) * length);

  struct Closest : btCollisionWorld::RayResultCallback {
    uint32_t mask = 0;
    bool triggers = true;
    ColliderRecord* collider = nullptr;
    btVector3 normal{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const ObjectInfo* info = InfoOf(proxy);
      return info && (triggers || !info->trigger) && (info->layerBits & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      ColliderRecord* c = ColliderOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
      // Returning the fraction unchanged lets the ray go on to whatever lies behind a rejected
      // collider.
      if (!c || !c->component || !((mask >> c->layer) & 1u) || (!triggers && c->trigger)) return m_closestHitFraction;
      if (r.m_hitFraction < m_closestHitFraction) {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        // A local normal is only rotated by the object's basis; its position plays no part.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      }
      return m_closestHitFraction;
    }
  } closest;
  closest.mask = static_cast<uint32_t>(layerMask);
  closest.triggers = hitTriggers;
  _world->rayTest(from, to, closest);
  if (!closest.collider) return false;
  hit.collider = closest.collider->component;
  hit.rigidbody = closest.collider->owner ? closest.collider->owner->component : nullptr;
  hit.point = ToGlm(from.lerp(to, closest.m_closestHitFraction));
  hit.normal = ToGlm(closest.normal.normalized());
  // The fraction runs along the clamped ray: 0.25 of a length of 20 gives a distance of 5.
  hit.distance = closest.m_closestHitFraction * length;
  return true;
}

}  // namespace engine::physics_internal
