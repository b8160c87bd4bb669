#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float value) {
  if (!std::isfinite(value) || value < 0) {
    ReportBadValue("sphere radius (finite, >= 0 expected)", "the previous radius");
    return;
  }
  _radius = value;
  MarkShapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = _radius;
  return s;
}

}  // namespace engine
