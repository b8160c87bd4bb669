// Small pieces that the parts of the physics world share (internal: includes Bullet).
#pragma once

#include <cmath>
#include <cstring>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Transform.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Records.h"

namespace engine::physics_internal {

// Bullet multiplies the two sides' friction; this gives the designers' default of 0.6 a pair.
constexpr float kFriction = 0.7745967f;

inline const ObjectInfo* InfoOf(const btCollisionObject* o) { return static_cast<const ObjectInfo*>(o->getUserPointer()); }
inline const ObjectInfo* InfoOf(const btBroadphaseProxy* p) {
  return InfoOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

inline btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

/// Bit for bit (x, y, z): a zero's sign counts, as it does to what is computed from it.
inline bool SameBits(const btVector3& a, const btVector3& b) {
  return std::memcmp(&a[0], &b[0], 3 * sizeof(btScalar)) == 0;
}
inline bool SameBits(const btTransform& a, const btTransform& b) {
  return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
         SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

/// What Bullet's setAabb does to a proxy among the moving ones when given the bounds it
/// already has: no tree changes, and the proxy is noted in the broadphase's current stage,
/// so it stays among the moving. False for a proxy filed among the still ones, which only a
/// real refresh brings back.
inline bool KeepMoving(btDbvtBroadphase& broadphase, btBroadphaseProxy* handle) {
  auto* proxy = static_cast<btDbvtProxy*>(handle);
  if (!proxy || proxy->stage == btDbvtBroadphase::STAGECOUNT) return false;
  ++broadphase.m_updates_call;
  btDbvtProxy*& from = broadphase.m_stageRoots[proxy->stage];
  if (proxy->links[0]) {
    proxy->links[0]->links[1] = proxy->links[1];
  } else {
    from = proxy->links[1];
  }
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  proxy->stage = broadphase.m_stageCurrent;
  btDbvtProxy*& to = broadphase.m_stageRoots[broadphase.m_stageCurrent];
  proxy->links[0] = nullptr;
  proxy->links[1] = to;
  if (to) to->links[0] = proxy;
  to = proxy;
  return true;
}

inline bool NearlyEqual(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::abs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

}  // namespace engine::physics_internal
