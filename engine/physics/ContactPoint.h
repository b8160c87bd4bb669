// One point of a contact between two colliders, as the receiving side sees it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {

class Collider;

struct ContactPoint {
  glm::vec3 point{0.0f};   ///< world position, midway between the two surfaces
  glm::vec3 normal{0.0f};  ///< unit, pointing from the other collider towards this one
  float separation = 0.0f;  ///< distance between the surfaces; negative while they overlap
  Ref<Collider> thisCollider;   ///< the receiving side's collider at this point
  Ref<Collider> otherCollider;  ///< the other side's collider at this point
};

}  // namespace engine
