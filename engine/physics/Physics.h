// The physics facade on the current engine's PhysicsWorld, named as the game calls it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/math/Ray.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
 public:
  static constexpr int kDefaultRaycastLayers = LayerMask::kEverything;

  /// A new array of the enabled colliders on `layerMask` touching the sphere, in creation
  /// order. A negative or non-finite radius is refused with a message (empty result).
  static std::vector<Ref<Collider>> OverlapSphere(glm::vec3 center, float radius,
                                                  int layerMask = kDefaultRaycastLayers);
  /// The same colliders written into `results` (its old content replaced, its memory
  /// reused): for queries made every frame. Returns how many were found.
  static int OverlapSphereNonAlloc(glm::vec3 center, float radius, std::vector<Ref<Collider>>& results,
                                   int layerMask = kDefaultRaycastLayers);
  /// True when the ray meets an enabled collider on `layerMask` within `maxDistance`.
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = 1e30f,
                      int layerMask = kDefaultRaycastLayers);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
                      int layerMask = kDefaultRaycastLayers);
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = 1e30f,
                      int layerMask = kDefaultRaycastLayers);

  /// Stops (or restores) contacts between two layers; symmetric, from the next step on.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  static glm::vec3 gravity();  ///< (0, -9.81, 0) until set
  static void SetGravity(glm::vec3 value);
};

}  // namespace engine
