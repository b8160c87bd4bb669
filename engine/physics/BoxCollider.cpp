/*
 * Checks a box's edge lengths, stores them and packs them into a ColliderShape; a refused size
 * leaves the stored one in place and marks no change.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetSize(glm::vec3 value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z) || value.x < 0 || value.y < 0 ||
      value.z < 0) {
    ReportBadValue("box size (finite, >= 0 expected)", "the previous size");
    return;
  }
  _size = value;
  MarkShapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = _size;
  return s;
}

}  // namespace engine
