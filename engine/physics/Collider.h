// The base of the collider shapes: trigger switch, centre, and the tie to the physics world.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_internal {
struct ColliderRecord;
class WorldImpl;
}  // namespace physics_internal

/// The geometry a collider stands for, in its object's local space before scaling.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 size{1.0f};  ///< box: edge lengths
  float radius = 0.5f;   ///< sphere and capsule
  float height = 2.0f;   ///< capsule: end to end, caps included
  int direction = 1;     ///< capsule: axis 0 = X, 1 = Y, 2 = Z
};

/// A collider belongs to the rigid body on its own object or on its nearest ancestor (one
/// compound body); without one it is static. A disabled collider (or one on an inactive
/// object) neither touches nor shows up in queries. Changes take effect before the next
/// physics step (or the next query), never inside one.
class Collider : public Behaviour {
 public:
  ~Collider() override;

  /// A trigger reports OnTriggerEnter instead of pushing bodies apart.
  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool value);
  /// The shape's centre in the object's local space (scaled with the object).
  glm::vec3 center() const { return _center; }
  void SetCenter(glm::vec3 value);

  /// The enabled rigid body on this object or its nearest ancestor, or null (static).
  Rigidbody* attachedRigidbody() const;
  /// The shape itself; each collider kind overrides it.
  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  /// The layer decides whom it touches: it is placed anew.
  void OnLayerChanged() override { MarkShapeChanged(); }

 protected:
  Collider();
  /// Shapes call this whenever their geometry changes.
  void MarkShapeChanged();
  /// Says on stderr that `what` of this collider got a bad value and what was used instead.
  void ReportBadValue(const char* what, const char* used) const;

 private:
  friend class physics_internal::WorldImpl;
  PhysicsWorld* _world = nullptr;  // null once the world has gone
  physics_internal::ColliderRecord* _record = nullptr;
  glm::vec3 _center{0.0f};
  bool _isTrigger = false;
};

}  // namespace engine
