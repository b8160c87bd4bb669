// Inside the physics world (internal: includes Bullet): the Bullet world, the records, the
// lazy sync, stepping, contact delivery and queries.
//
// Every Bullet change happens in Sync (before each step and each query), never while user
// code runs inside a step. Components only flag their records; a destroyed component leaves
// its record behind (component = null) until the next sync frees it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/PairCache.h"
#include "engine/physics/internal/Records.h"

namespace engine::physics_internal {

class WorldImpl {
 public:
  WorldImpl();
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  // Records, driven by the components.
  ColliderRecord* AddCollider(Collider* component);
  void SetColliderWanted(ColliderRecord* record, bool wanted);
  void MarkColliderChanged(ColliderRecord* record) {
    record->needsPlace = true;
    Wake(*record, _scan);
  }
  void ReleaseCollider(ColliderRecord* record);
  BodyRecord* AddBody(Rigidbody* component);
  void SetBodyWanted(BodyRecord* record, bool wanted);
  void ReleaseBody(BodyRecord* record);
  /// Pushes mass, drag, gravity and constraints into the body; a kind change waits for Sync.
  void ApplySettings(BodyRecord& record);

  void Sync();
  void Step(float seconds);
  int64_t stepCount() const { return _steps; }

  glm::vec3 gravity() const { return _gravity; }
  void SetGravity(glm::vec3 g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const { return ((_matrix[a] >> b) & 1u) == 0; }
  uint32_t matrixRow(int layer) const { return _matrix[layer]; }

  /// Appends the hits to `out`, in creation order.
  void OverlapSphere(glm::vec3 center, float radius, int layerMask, bool hitTriggers, std::vector<Ref<Collider>>& out);
  bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
               bool hitTriggers);

 private:
  /// Static colliders are filed in the broadphase only, never in Bullet's list of objects:
  /// Bullet walks that list several times a step (islands and their activation), and a
  /// static object takes no part in islands (it never joins one and keeps no island tag),
  /// so a level's thousands of still tiles would be walked for nothing.
  void AddStaticObject(btCollisionObject& o);
  /// Takes an object out of the broadphase, and out of Bullet's list when it is there.
  void RemoveObject(btCollisionObject& o);
  BodyRecord* FindOwner(const ColliderRecord& c) const;
  void CheckCollider(ColliderRecord& c, bool ownersChanged);
  void TakeOutOfWorld(BodyRecord& b);
  void Unplace(ColliderRecord& c);
  void Place(ColliderRecord& c);
  void Rebuild(BodyRecord& b);
  /// Recounts the solids' layers and sizes; false when the layers changed (the broadphase
  /// must then see the body anew).
  bool Summarize(BodyRecord& b);
  /// After solids joined or left a body in the world: mass, inertia, bounds and CCD anew.
  void Refresh(BodyRecord& b);
  /// The solid that is the body's whole shape is re-placed, still centred on the body, on
  /// the same layer and a solid still: the body keeps its place in the world.
  bool ReshapesInPlace(const ColliderRecord& c) const;
  /// After its one solid took a new shape in place: as Rebuild leaves a body, in the world.
  void Reshape(BodyRecord& b);
  /// Recomputes the bounds of the compounds that lost solids since the last call.
  void SettleBounds();
  /// The body stays in the world and its compound takes the changes one by one (a body
  /// shaped by its one collider alone has no compound to edit).
  static bool EditsInPlace(const BodyRecord& b) {
    return b.inWorld && !b.dirty && b.body->getCollisionShape() == b.compound.get();
  }
  void UpdateOwnObject(ColliderRecord& c);
  /// After a sync looked at `c`: a placed collider rests, watched by its chain.
  void UpdateResting(ColliderRecord& c);
  void HookChain(ColliderRecord& c);
  static void UnhookChain(ColliderRecord& c);
  void FollowBodies();
  /// The layers its triggers may pair with: those holding a placed collider of another owner.
  uint32_t PartnerLayers(BodyRecord& b);
  /// Moves a carried trigger to its body and files its bounds.
  void Follow(ColliderRecord& c, const btTransform& bodyPose);
  /// Brings the lagging triggers on `layers` to their bodies, in the world's order.
  void CatchUpTriggers(uint32_t layers);
  void WriteBack();
  void SweepFastBody(const BodyRecord& b);
  void Deliver(std::vector<BeganContact>& began);
  void WakeAround(const btCollisionObject* object);
  void FreeZombies();

  // Bullet, in the order of making (and the reverse of breaking).
  std::unique_ptr<btDefaultCollisionConfiguration> _config;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<PairCache> _pairCache;  // the broadphase's, which does not own it
  std::unique_ptr<btDbvtBroadphase> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;
  std::unique_ptr<btOverlapFilterCallback> _filter;
  std::unique_ptr<btSphereShape> _querySphere;

  std::vector<ColliderRecord*> _colliders;  // live records, by id
  // Records side by side, whatever else the game allocates between two colliders: the scan
  // before each step reads every one of them. Freed records are reused.
  std::deque<ColliderRecord> _colliderStore;
  std::vector<ColliderRecord*> _freeColliders;
  std::vector<std::unique_ptr<BodyRecord>> _bodies;         // by id
  std::unordered_map<const GameObject*, BodyRecord*> _bodyOf;  // wanted bodies by object
  uint32_t _nextId = 1;
  size_t _zombies = 0;
  uint32_t _firstZombieId = UINT32_MAX;  // the oldest released collider not yet freed
  bool _ownersDirty = true;
  bool _matrixDirty = false;
  // What the next Sync looks at, unless owners changed (then it looks at every record): the
  // records that are not resting, and those woken since (moved, flagged, new, released).
  std::vector<ColliderRecord*> _scan;
  size_t _scanKept = 0;  // the first ones, in creation order; the rest woke since
  std::vector<ColliderRecord*> _scanMerged;
  std::vector<ColliderRecord*> _toPlace;  // found by this Sync's scan
  std::vector<ColliderRecord*> _checked;  // looked at by this Sync's scan (not resting)

  uint32_t _matrix[32];
  glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
  int64_t _steps = 0;
  bool _stepping = false;
  ContactTracker _tracker;
  std::vector<SweepHit> _sweepHits;
  // Reused from step to step and query to query, so that a busy fight allocates nothing.
  std::vector<BeganContact> _began;
  std::vector<ColliderRecord*> _sweepScratch;
  std::vector<const btBroadphaseProxy*> _sweepReachable;
  // Placed colliders by layer, and the triggers among them: what a sweep could report.
  int _placedOnLayer[32] = {};
  int _placedTriggersOnLayer[32] = {};
  uint64_t _placements = 1;        // counts the syncs that placed or took out colliders
  uint32_t _laggingLayers = 0;     // the layers of the triggers that may lag
  std::vector<ColliderRecord*> _queryHits;
};

}  // namespace engine::physics_internal
