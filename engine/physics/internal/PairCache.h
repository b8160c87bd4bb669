// Bullet's hashed pair cache, with a proxy's pairs found without a walk over all of them
// (internal: includes Bullet).
//
// Bullet takes a proxy out of the broadphase by walking every pair of the cache twice (once
// to free the pairs' contact algorithms, once to remove them), so a capture that takes a
// tile's static collider out pays for every pair around the group. In our world a static
// collider only ever pairs with a moving object (the layer filter refuses two still ones),
// and every moving object is in Bullet's list of objects, which holds a few bodies and their
// triggers: the static proxy's pairs are looked up by hash against those. The pairs are then
// freed and removed in the order the walk would have met them, so the pairs left keep the
// order the walk leaves them in (the solver meets the contacts in that order).
#pragma once

#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine::physics_internal {

class PairCache : public btHashedOverlappingPairCache {
 public:
  /// The objects that may pair with a static one: the world's list of objects.
  void SetMovingObjects(const btCollisionObjectArray* objects) { _moving = objects; }

  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

 private:
  /// Fills `_found` with the indices of the proxy's pairs, ascending; false when the proxy
  /// is not a static one or the lookups would cost more than the walk.
  bool FindPairsOf(btBroadphaseProxy* proxy);

  const btCollisionObjectArray* _moving = nullptr;
  std::vector<int> _found;  // reused from one removal to the next
};

}  // namespace engine::physics_internal
