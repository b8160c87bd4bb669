// The nearest collider a ray met.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Ref<Collider> collider;    ///< the collider hit
  Ref<Rigidbody> rigidbody;  ///< its body, or null for a static collider
  glm::vec3 point{0.0f};     ///< world position of the hit
  glm::vec3 normal{0.0f};    ///< the surface normal there, unit
  float distance = 0.0f;     ///< from the ray's origin, world units
};

}  // namespace engine
