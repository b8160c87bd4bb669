// A sphere collider: radius and centre in the object's local space.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  /// Before scaling; the largest scale axis applies. Negative or non-finite values are refused.
  float radius() const { return _radius; }
  void SetRadius(float value);
  ColliderShape shape() const override;

 private:
  float _radius = 0.5f;
};

}  // namespace engine
