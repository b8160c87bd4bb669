/*
 * Keeps a capsule's radius, height and axis, each checked on its own, and copies them into a
 * ColliderShape on request. An accepted value marks the shape as changed; a refused one does not.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float value) {
  if (!std::isfinite(value) || value < 0) {
    ReportBadValue("capsule radius (finite, >= 0 expected)", "the previous radius");
    return;
  }
  _radius = value;
  MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  if (!std::isfinite(value) || value < 0) {
    ReportBadValue("capsule height (finite, >= 0 expected)", "the previous height");
    return;
  }
  // Not compared with the radius, so the two can be set in either order; shape() passes both on as
  // stored.
  _height = value;
  MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
  if (value < 0 || value > 2) {
    ReportBadValue("capsule direction (0, 1 or 2 expected)", "the previous direction");
    return;
  }
  _direction = value;
  MarkShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = _radius;
  s.height = _height;
  s.direction = _direction;
  return s;
}

}  // namespace engine
