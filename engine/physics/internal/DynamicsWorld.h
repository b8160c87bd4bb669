// The Bullet world under ours (internal: includes Bullet).
//
// Bullet looks at every collision object of the world each step, for the kinematic bodies
// among them (it allows a body to turn kinematic while in the world) and for the awake ones
// whose bounds it refreshes. Ours change kind only out of the world, and static colliders
// sleep for good (nothing wakes a static object unless forced), so the bodies' records name
// every object either looks for: the thousands of static colliders are left alone.
#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/internal/Records.h"

namespace engine::physics_internal {

class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                const std::vector<std::unique_ptr<BodyRecord>>& bodies)
      : btDiscreteDynamicsWorld(d, b, s, c), _bodies(bodies) {}

  /// The bodies and the triggers they carry, in the world's order (as Bullet's own walk
  /// meets them: the broadphase files what moved in the order it is told), less what the
  /// sync has just refreshed at the pose the step starts from. A trigger filed where it is
  /// (or lagging behind its body) is only noted as still moving.
  void updateAabbs() override;

 protected:
  /// Each body's saved state is its own, so the order does not matter. A kinematic body
  /// left where its last still save found it keeps the velocities that save gave.
  void saveKinematicState(btScalar timeStep) override;

 private:
  const std::vector<std::unique_ptr<BodyRecord>>& _bodies;
  std::vector<btCollisionObject*> _moving;  // reused from step to step
};

}  // namespace engine::physics_internal
