// The records behind colliders and bodies (internal: includes Bullet).
//   ObjectInfo      what the filters and the contact gathering read from a Bullet object
//   ColliderRecord  one Collider: its built shape and, when static or a trigger, its object
//   BodyRecord      one Rigidbody: its btRigidBody and the colliders in its shape
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/internal/ColliderList.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_internal {

struct BodyRecord;
struct ColliderRecord;

/// Shapes within this distance (world units) count as touching: resting contacts sit well
/// inside it, so a pair at rest does not flicker between touching and apart.
constexpr float kContactOffset = 0.01f;

/// Carried by every Bullet object as its user pointer. The contact gathering, which walks
/// every manifold every step, reads the two fields it needs from the object itself instead:
/// user index = ownerId, user index 2 = 1 for a trigger (SetIdentity).
struct ObjectInfo {
  uint32_t ownerId = 0;       // the body's id, or the collider's own id when it has no body
  uint32_t layerBits = 0;     // the layers of the colliders in this object
  uint32_t collidesWith = 0;  // the union of their collision-matrix rows
  bool trigger = false;
  bool dynamic = false;  // a non-kinematic body
  bool moving = false;   // a body, or a trigger that follows one
  BodyRecord* body = nullptr;
};

/// Told by the transforms on a resting collider's chain that one of them changed.
struct ChainWatcher : TransformWatcher {
  ColliderRecord* record = nullptr;
  std::vector<ColliderRecord*>* scan = nullptr;  // the world's list for the next sync
  void OnTransformChanged(Transform&) override;
};

struct ColliderRecord {
  uint32_t id = 0;
  Collider* component = nullptr;  // null once the component is gone
  Transform* transform = nullptr;
  GameObject* gameObject = nullptr;
  bool wanted = false;      // enabled on an active object
  bool needsPlace = true;   // to be (re)built and put in its body or the world
  bool placed = false;
  bool trigger = false;     // as placed
  int layer = 0;            // as placed
  uint32_t collidesWith = 0;  // the matrix row of `layer`
  BodyRecord* owner = nullptr;         // the body it is part of, as placed
  BodyRecord* pendingOwner = nullptr;  // the body it belongs to now
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
  ObjectInfo info;                            // of `object`
  btTransform localPose = btTransform::getIdentity();  // in the owner's body frame
  // Where its shape sits among its owner's compound children (-1: not there), so that
  // leaving a big group costs no search through every child.
  int childIndex = -1;
  glm::vec3 builtScale{1.0f};
  float minHalfExtent = 0.5f;
  uint64_t syncedVersion = 0;  // the transform's worldVersion when last read or written
  uint64_t seenParentage = 0;  // the chain's re-parenting stamp when the owner was last found
  // A placed collider rests: the transforms on its chain (up to its body, or to the root
  // when static) tell it when one of them changes, and the scan before each step passes it
  // by until then. A body moved other than by the step wakes its colliders.
  bool resting = false;
  bool moved = false;             // told by its chain since the last sync
  uint64_t watchedParentage = 0;  // seenParentage when the chain was hooked
  ChainWatcher chainWatcher;
  std::vector<TransformWatch> chainWatches;  // one per transform up to its body or the root, while resting
  bool inScan = false;  // on the list of records the next sync looks at
  // A trigger carried by a body is left where it was while nothing could see it move: no
  // collider it may pair with is placed outside its body. A query that may report it, or a
  // partner placed, brings it to its body first (WorldImpl::CatchUpTriggers).
  bool lagging = false;
  // Its broadphase bounds were filed at its present pose: filing them again would change
  // nothing but the broadphase's note that it still moves (KeepMoving does that alone).
  bool filed = false;
};

/// Puts the record on the list of records the next sync looks at (once). Only resting
/// records are ever off it, so a sync passes by what rests without touching it.
inline void Wake(ColliderRecord& c, std::vector<ColliderRecord*>& scan) {
  if (c.inScan) return;
  c.inScan = true;
  scan.push_back(&c);
}

inline void ChainWatcher::OnTransformChanged(Transform&) {
  record->moved = true;
  if (scan) Wake(*record, *scan);
}

struct BodyRecord {
  uint32_t id = 0;
  Rigidbody* component = nullptr;  // null once the component is gone
  Transform* transform = nullptr;
  GameObject* gameObject = nullptr;
  bool wanted = false;
  bool inWorld = false;
  bool dirty = true;  // its kind or layers changed: rebuilt from scratch, out of the world
  bool membersChanged = false;  // solids joined or left: the compound is edited in place
  bool boundsStale = false;     // solids left the compound: its bounds are recomputed (SettleBounds)
  // Its one solid, which is its whole shape, is rebuilt at another size or scale and nothing
  // else of its shape changes (a coin shrinking as it flies): the body stays in the world
  // and takes the new shape (Reshape) instead of going out and back in.
  bool reshaped = false;
  bool kinematicBuilt = false;
  bool activeBeforeStep = false;
  int solidCount = 0;
  int balancedAt = 0;  // its compound's children when their tree was last rebuilt
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  ObjectInfo info;
  ColliderList colliders;  // solids and triggers, by id
  btTransform prePose = btTransform::getIdentity();
  float minHalfExtent = 0.5f;
  uint64_t syncedVersion = 0;
  // The pose its triggers were last moved to; they follow again only when it changes (or
  // one of them was placed or shifted: triggersPlaced false).
  btTransform triggersPose = btTransform::getIdentity();
  bool triggersPlaced = false;
  bool triggersLag = false;  // some of its triggers lag behind it
  // The layers on which a collider outside this body is placed (what its triggers may pair
  // with), as of the world's placement count `partnersAt`.
  uint32_t partnerLayers = 0;
  uint64_t partnersAt = 0;
  // Refreshed by the sync just before the step, at the pose the step starts from: the
  // step's own refresh of these bounds would change nothing (a dynamic body's would: the
  // step stretches them over its predicted motion).
  bool boundsFresh = false;    // a kinematic body, moved by its Transform
  bool triggersFresh = false;  // its triggers, moved with it
  // A kinematic body's last saved state: still (saved where it already was), at this pose,
  // leaving these velocities. Saved again still, it would get the same velocities.
  bool keptStill = false;
  float keptStep = 0.0f;
  btTransform keptPose = btTransform::getIdentity();
  btVector3 keptLinear{0, 0, 0}, keptAngular{0, 0, 0};
};

inline void SetIdentity(btCollisionObject& o, ObjectInfo& info) {
  o.setUserPointer(&info);
  o.setUserIndex(static_cast<int>(info.ownerId));
  o.setUserIndex2(info.trigger ? 1 : 0);
}

/// The collider whose shape is at `childIndex` of `object` (its own shape when not compound).
ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex);

}  // namespace engine::physics_internal
