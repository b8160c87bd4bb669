// A box collider: edge lengths and centre in the object's local space.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  /// Edge lengths before the object's scale; negative or non-finite values are refused.
  glm::vec3 size() const { return _size; }
  void SetSize(glm::vec3 value);
  ColliderShape shape() const override;

 private:
  glm::vec3 _size{1.0f};
};

}  // namespace engine
