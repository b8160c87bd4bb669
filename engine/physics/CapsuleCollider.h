// A capsule collider: radius, end-to-end height and axis in the object's local space.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return _radius; }
  void SetRadius(float value);  ///< refused when negative or non-finite
  /// End to end, caps included; never less than twice the radius in effect.
  float height() const { return _height; }
  void SetHeight(float value);  ///< refused when negative or non-finite
  /// The capsule's axis: 0 = X, 1 = Y, 2 = Z; other values are refused.
  int direction() const { return _direction; }
  void SetDirection(int value);
  ColliderShape shape() const override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = 1;
};

}  // namespace engine
