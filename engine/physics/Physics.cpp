/*
 * Forwards static calls to the PhysicsWorld of whichever engine is current at that moment, so
 * nothing is cached between calls. World() does the lookup; when it returns null it has already
 * printed a message, and the caller falls back to an empty result, false, no effect or the default
 * gravity.
 */
#include "engine/physics/Physics.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld* World() {
  Engine* e = Engine::Current();
  if (!e) {
    std::fprintf(stderr, "Physics used without an engine\n");
    return nullptr;
  }
  return &e->GetSubsystem<PhysicsWorld>();
}
}  // namespace

std::vector<Ref<Collider>> Physics::OverlapSphere(glm::vec3 center, float radius, int layerMask) {
  PhysicsWorld* w = World();
  return w ? w->OverlapSphere(center, radius, layerMask) : std::vector<Ref<Collider>>{};
}

int Physics::OverlapSphereNonAlloc(glm::vec3 center, float radius, std::vector<Ref<Collider>>& results,
                                   int layerMask) {
  PhysicsWorld* w = World();
  if (!w) {
    // The caller reuses this vector, so it is emptied here too; otherwise colliders from an
    // earlier query would pass for results of this one.
    results.clear();
    return 0;
  }
  return w->OverlapSphereNonAlloc(center, radius, results, layerMask);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
  PhysicsWorld* w = World();
  return w && w->Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsWorld* w = World();
  // False also stands for "no engine", so it does not prove that the two layers collide.
  return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

glm::vec3 Physics::gravity() {
  PhysicsWorld* w = World();
  // The same value a world has before SetGravity, so callers need no special case for a missing
  // engine.
  return w ? w->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(glm::vec3 value) {
  if (PhysicsWorld* w = World()) w->SetGravity(value);
}

}  // namespace engine
