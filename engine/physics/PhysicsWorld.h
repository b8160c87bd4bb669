// The physics subsystem: one Bullet world per engine, stepped once per fixed step.
//
// Each step: pending changes (new, removed, re-parented, re-layered or moved colliders and
// bodies) are applied; the world advances GameClock::kFixedDeltaTime; dynamic bodies write
// their poses to their Transforms; the contacts are compared with the previous step's and
// the ones that began are delivered (OnCollisionEnter / OnTriggerEnter). Handlers may change
// or destroy anything: deliveries go through weak handles and changes wait for the next sync.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Engine;
namespace physics_internal {
class WorldImpl;
}

class PhysicsWorld : public Subsystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void OnFixedStep() override;  ///< one Step of the fixed step
  /// Advances the world by `seconds` (tests and benchmarks; the engine uses OnFixedStep).
  void Step(float seconds);
  /// Applies pending changes now; steps and queries do it themselves.
  void SyncChanges();

  glm::vec3 gravity() const;  ///< (0, -9.81, 0) until set
  void SetGravity(glm::vec3 value);
  /// Every pair of layers collides until told otherwise; symmetric. Takes effect at the
  /// next step. Layers outside 0..31 are refused with a message.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  /// The layers that `layer` collides with, as a mask.
  int GetLayerCollisionMask(int layer) const;

  /// The enabled colliders on `layerMask` that touch the sphere, ordered by creation.
  std::vector<Ref<Collider>> OverlapSphere(glm::vec3 center, float radius, int layerMask = LayerMask::kEverything,
                                           bool hitTriggers = true);
  /// As OverlapSphere, into `results` (replaced, memory reused); returns the count.
  int OverlapSphereNonAlloc(glm::vec3 center, float radius, std::vector<Ref<Collider>>& results,
                            int layerMask = LayerMask::kEverything, bool hitTriggers = true);
  /// The nearest enabled collider on `layerMask` along the ray within `maxDistance`.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = 1e30f,
               int layerMask = LayerMask::kEverything, bool hitTriggers = true);

  int64_t stepCount() const;  ///< steps taken so far

  physics_internal::WorldImpl& impl() { return *_impl; }

 private:
  std::unique_ptr<physics_internal::WorldImpl> _impl;
};

}  // namespace engine
