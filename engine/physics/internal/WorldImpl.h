// Inside the physics world (internal: includes Bullet): the Bullet world, the records, the
// lazy sync, stepping, contact delivery and queries.
//
// Every Bullet change happens in Sync (before each step and each query), never while user
// code runs inside a step. Components only flag their records; a destroyed component leaves
// its record behind (component = null) until the next sync frees it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/ContactTracker.h"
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
  void MarkColliderChanged(ColliderRecord* record) { record->needsPlace = true; }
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

  std::vector<Ref<Collider>> OverlapSphere(glm::vec3 center, float radius, int layerMask, bool hitTriggers);
  bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
               bool hitTriggers);

 private:
  BodyRecord* FindOwner(const ColliderRecord& c) const;
  void CheckCollider(ColliderRecord& c, bool ownersChanged);
  void TakeOutOfWorld(BodyRecord& b);
  void Unplace(ColliderRecord& c);
  void Place(ColliderRecord& c);
  void Rebuild(BodyRecord& b);
  void UpdateOwnObject(ColliderRecord& c);
  void FollowBodies();
  void WriteBack();
  void SweepFastBody(const BodyRecord& b);
  void Deliver(std::vector<BeganContact>& began);
  void WakeAround(const btCollisionObject* object);
  void FreeZombies();

  // Bullet, in the order of making (and the reverse of breaking).
  std::unique_ptr<btDefaultCollisionConfiguration> _config;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<btDbvtBroadphase> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;
  std::unique_ptr<btOverlapFilterCallback> _filter;
  std::unique_ptr<btSphereShape> _querySphere;

  std::vector<std::unique_ptr<ColliderRecord>> _colliders;  // by id
  std::vector<std::unique_ptr<BodyRecord>> _bodies;         // by id
  std::unordered_map<const GameObject*, BodyRecord*> _bodyOf;  // wanted bodies by object
  uint32_t _nextId = 1;
  size_t _zombies = 0;
  bool _ownersDirty = true;
  bool _matrixDirty = false;
  uint64_t _seenHierarchy = 0;

  uint32_t _matrix[32];
  glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
  int64_t _steps = 0;
  bool _stepping = false;
  ContactTracker _tracker;
  std::vector<SweepHit> _sweepHits;
};

}  // namespace engine::physics_internal
