// A bare Bullet world, as a program using Bullet directly would make one, for the baselines.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace bench {

struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

}  // namespace bench
