// Which pairs touch after a step, compared with the step before: the pairs that began.
// Solid pairs are keyed by their two owners (a body, or a static collider), so a compound
// body meets another once however many of its colliders touch; trigger pairs are keyed by
// their two colliders.
#pragma once

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/internal/Records.h"

namespace engine::physics_internal {

/// A trigger pair found by sweeping a fast body from its pose before the step to after it.
struct SweepHit {
  ColliderRecord* a = nullptr;
  ColliderRecord* b = nullptr;
};

/// A contact that began, copied out of Bullet into weak handles before any handler runs.
struct BeganContact {
  bool trigger = false;
  Ref<Collider> colliderA, colliderB;
  Ref<Rigidbody> bodyA, bodyB;        // null for a static side
  Ref<GameObject> receiverA, receiverB;  // the body's object, or the collider's when static
  std::vector<ContactPoint> pointsA;  // as side A sees them (side B: normals reversed)
  glm::vec3 impulseA{0.0f};
};

class ContactTracker {
 public:
  /// Reads the touching pairs from the manifolds and `sweeps`, and appends to `began` the
  /// ones that did not touch at the previous call, in key order (so in creation order).
  void Gather(btDispatcher& dispatcher, const std::vector<SweepHit>& sweeps, std::vector<BeganContact>& began);

 private:
  // Where a touching key came from. Kept small: at rest every step walks every manifold.
  struct Source {
    const btPersistentManifold* manifold;  // null for a sweep hit
    ColliderRecord* a;                     // trigger pairs only: the colliders, a on body 0
    ColliderRecord* b;
  };
  struct Entry {
    uint64_t key;
    uint32_t order;  // place among this step's entries
    Source source;
  };
  // The keys one manifold gave at the previous call, as a range of _lastKeys.
  struct Seen {
    const btPersistentManifold* manifold;
    const btCollisionObject* body0;  // Bullet recycles manifolds: the pair must match too
    const btCollisionObject* body1;
    uint32_t first;
    uint32_t count;
  };
  void AddManifold(const btPersistentManifold& m);
  BeganContact MakeContact(const Entry* first, const Entry* last) const;

  std::vector<Source> _sources;     // parallel to _keys
  std::vector<Entry> _entries;      // the sources of the pairs that began, by key
  std::vector<uint64_t> _keys;      // this call's touching keys, in manifold order
  std::vector<uint64_t> _lastKeys;  // the previous call's
  std::vector<Source> _lastSources;
  std::vector<Seen> _seen, _lastSeen;  // by manifold index
  std::vector<uint64_t> _prevSorted;
  std::vector<uint64_t> _sorted;
  std::vector<uint64_t> _began;
};

}  // namespace engine::physics_internal
