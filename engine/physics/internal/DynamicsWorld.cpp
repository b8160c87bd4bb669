#include "engine/physics/internal/DynamicsWorld.h"

#include <algorithm>

#include "engine/physics/internal/WorldHelpers.h"

namespace engine::physics_internal {

void DynamicsWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  // Refreshed again at the same pose, what the sync has just refreshed would keep its bounds
  // and its pairs (and it stays among the moving: it moved in this step).
  _moving.clear();
  for (const auto& b : _bodies) {
    if (!b->inWorld || b->colliders.empty()) continue;  // a body without colliders meets nothing
    if (!b->boundsFresh) _moving.push_back(b->body.get());
    if (b->triggersFresh || b->colliders.size() == static_cast<size_t>(b->solidCount)) continue;
    for (const ColliderRecord* c : b->colliders) {
      if (c->trigger && c->object && c->object->getBroadphaseHandle()) _moving.push_back(c->object.get());
    }
  }
  std::sort(_moving.begin(), _moving.end(), [](const btCollisionObject* x, const btCollisionObject* y) {
    return x->getWorldArrayIndex() < y->getWorldArrayIndex();
  });
  auto& broadphase = static_cast<btDbvtBroadphase&>(*getBroadphase());
  for (btCollisionObject* o : _moving) {
    if (!o->isActive()) continue;
    // A trigger of a body at rest was filed where it is (or lags, and meets nothing): its
    // bounds would come out the same, so only the broadphase's note that it moves is kept.
    ColliderRecord* c = o->getInternalType() == btCollisionObject::CO_RIGID_BODY
                            ? nullptr
                            : static_cast<ColliderRecord*>(o->getCollisionShape()->getUserPointer());
    if (c && (c->filed || c->lagging) && KeepMoving(broadphase, o->getBroadphaseHandle())) continue;
    if (c && c->lagging) continue;  // filed among the still ones: left there until it is seen
    updateSingleAabb(o);
    if (c) c->filed = true;
  }
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  // What a save from a pose to itself gives depends on that pose alone: a pool of parked
  // bullets costs nothing per step. Any change of pose or velocities saves it again.
  for (const auto& b : _bodies) {
    btRigidBody& body = *b->body;
    if (!b->inWorld || body.getActivationState() == ISLAND_SLEEPING || !body.isKinematicObject()) continue;
    const btTransform& pose = body.getWorldTransform();
    if (b->keptStill && timeStep == b->keptStep && SameBits(pose, b->keptPose) &&
        SameBits(body.getInterpolationWorldTransform(), pose) && SameBits(body.getLinearVelocity(), b->keptLinear) &&
        SameBits(body.getAngularVelocity(), b->keptAngular) &&
        SameBits(body.getInterpolationLinearVelocity(), b->keptLinear) &&
        SameBits(body.getInterpolationAngularVelocity(), b->keptAngular)) {
      continue;
    }
    b->keptStill = SameBits(body.getInterpolationWorldTransform(), pose);
    body.saveKinematicState(timeStep);
    b->keptStep = timeStep;
    b->keptPose = body.getWorldTransform();
    b->keptLinear = body.getLinearVelocity();
    b->keptAngular = body.getAngularVelocity();
  }
}

}  // namespace engine::physics_internal
