/*
 * Checks layers, vectors and radii before they reach WorldImpl, which holds the simulation state
 * and does the work. A refused value is reported on stderr and answered with the old state, an
 * empty result, 0 or false. OnFixedStep and Step end in the same WorldImpl::Step and differ only
 * in the time they pass.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/internal/WorldImpl.h"
#include "engine/time/GameClock.h"

namespace engine {

namespace {
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool ValidLayer(int layer, const char* what) {
  if (layer >= 0 && layer < LayerMask::kLayerCount) return true;
  std::fprintf(stderr, "%s: layer %d is outside 0..31; ignored\n", what, layer);
  return false;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine&) : _impl(std::make_unique<physics_internal::WorldImpl>()) {}
// Defined here because the header only forward-declares WorldImpl, and the unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep() { _impl->Step(GameClock::kFixedDeltaTime); }
void PhysicsWorld::Step(float seconds) { _impl->Step(seconds); }
void PhysicsWorld::SyncChanges() { _impl->Sync(); }
int64_t PhysicsWorld::stepCount() const { return _impl->stepCount(); }

glm::vec3 PhysicsWorld::gravity() const { return _impl->gravity(); }

void PhysicsWorld::SetGravity(glm::vec3 value) {
  if (!Finite(value)) {
    std::fprintf(stderr, "Physics gravity must be finite; kept (%g, %g, %g)\n", _impl->gravity().x,
                 _impl->gravity().y, _impl->gravity().z);
    return;
  }
  _impl->SetGravity(value);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // The test stops at the first bad layer, so when both are out of range only layerA is reported.
  if (!ValidLayer(layerA, "IgnoreLayerCollision") || !ValidLayer(layerB, "IgnoreLayerCollision")) return;
  _impl->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (!ValidLayer(layerA, "GetIgnoreLayerCollision") || !ValidLayer(layerB, "GetIgnoreLayerCollision")) return false;
  return _impl->GetIgnoreLayerCollision(layerA, layerB);
}

int PhysicsWorld::GetLayerCollisionMask(int layer) const {
  if (!ValidLayer(layer, "GetLayerCollisionMask")) return 0;
  // Bit n of the row stands for layer n. The cast keeps the bits, so a row with layer 31 set comes
  // out negative: all 32 bits give -1, the same as kEverything.
  return static_cast<int>(_impl->matrixRow(layer));
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, int layerMask,
                                                       bool hitTriggers) {
  std::vector<Ref<Collider>> out;
  OverlapSphereNonAlloc(center, radius, out, layerMask, hitTriggers);
  return out;
}

int PhysicsWorld::OverlapSphereNonAlloc(glm::vec3 center, float radius, std::vector<Ref<Collider>>& results,
                                        int layerMask, bool hitTriggers) {
  // Cleared before the checks, so a refused query also leaves an empty list that agrees with the
  // returned 0.
  results.clear();
  if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
    std::fprintf(stderr, "OverlapSphere needs a finite centre and a radius >= 0 (got %g); nothing found\n", radius);
    return 0;
  }
  _impl->OverlapSphere(center, radius, layerMask, hitTriggers, results);
  return static_cast<int>(results.size());
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool hitTriggers) {
  // Compares the squared length, so directions shorter than about 1e-10 count as zero: (0, 0,
  // 1e-11) squares to 1e-22 and is refused. Longer ones need not be unit length; they are passed
  // on as given.
  if (!Finite(origin) || !Finite(direction) || glm::dot(direction, direction) < 1e-20f) {
    std::fprintf(stderr, "Raycast needs a finite origin and a non-zero direction; nothing hit\n");
    return false;
  }
  // Zero and negative distances end here as well, without a message and with `hit` left untouched.
  if (!(maxDistance > 0.0f)) return false;  // NaN too
  return _impl->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

}  // namespace engine
