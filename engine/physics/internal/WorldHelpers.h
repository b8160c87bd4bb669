// Small pieces that the parts of the physics world share (internal: includes Bullet).
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/internal/Records.h"

namespace engine::physics_internal {

// Bullet multiplies the two sides' friction; this gives the designers' default of 0.6 a pair.
constexpr float kFriction = 0.7745967f;

inline const ObjectInfo* InfoOf(const btCollisionObject* o) { return static_cast<const ObjectInfo*>(o->getUserPointer()); }
inline const ObjectInfo* InfoOf(const btBroadphaseProxy* p) {
  return InfoOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

}  // namespace engine::physics_internal
