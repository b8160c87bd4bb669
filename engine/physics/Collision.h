// What OnCollisionEnter receives: the other side of a contact that has just begun.
#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class Rigidbody;

/// Handles are weak: a handler may destroy the other object, after which they read null.
class Collision {
 public:
  Collision(Ref<Collider> collider, Ref<Rigidbody> rigidbody, Ref<GameObject> gameObject,
            std::vector<ContactPoint> contacts, glm::vec3 impulse)
      : _collider(std::move(collider)),
        _rigidbody(std::move(rigidbody)),
        _gameObject(std::move(gameObject)),
        _contacts(std::move(contacts)),
        _impulse(impulse) {}

  Collider* collider() const { return _collider.get(); }    ///< the other collider touched
  Rigidbody* rigidbody() const { return _rigidbody.get(); }  ///< its body; null for a static collider
  /// The other side's object: that of its body, or of the collider when it has none.
  GameObject* gameObject() const { return _gameObject.get(); }
  Transform* transform() const { return _gameObject ? _gameObject->transform() : nullptr; }
  const std::vector<ContactPoint>& contacts() const { return _contacts; }
  int contactCount() const { return static_cast<int>(_contacts.size()); }
  /// The contact point `index` (0..contactCount-1); a default point when out of range.
  ContactPoint GetContact(int index) const {
    return index >= 0 && index < contactCount() ? _contacts[static_cast<size_t>(index)] : ContactPoint{};
  }
  /// The total impulse the solver applied to the receiving side in the step (N·s).
  glm::vec3 impulse() const { return _impulse; }

 private:
  Ref<Collider> _collider;
  Ref<Rigidbody> _rigidbody;
  Ref<GameObject> _gameObject;
  std::vector<ContactPoint> _contacts;
  glm::vec3 _impulse{0.0f};
};

}  // namespace engine
