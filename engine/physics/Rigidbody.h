// A rigid body: mass, drag, gravity, kinematic switch, freezing, velocities and forces.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class PhysicsWorld;
namespace physics_internal {
struct BodyRecord;
class WorldImpl;
}  // namespace physics_internal

/// The colliders on its object and below it (down to the next body) form its shape. A
/// dynamic body's pose is written to its Transform after every step; a kinematic body
/// follows its Transform, read before every step. Moving a dynamic body's Transform
/// teleports it. The centre of mass is the object's origin; the inertia comes from the
/// colliders. Velocities and forces act at once; settings that change the body's shape or
/// kind (kinematic switch, colliders) apply before the next step.
class Rigidbody : public Behaviour {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return _mass; }
  void SetMass(float value);  ///< kilograms; values below 1e-7 or non-finite are refused
  /// Linear drag per second: each step the velocity is divided by (1 + drag × step).
  float drag() const { return _drag; }
  void SetDrag(float value);  ///< refused when negative or non-finite
  float angularDrag() const { return _angularDrag; }  ///< as drag, for the spin
  void SetAngularDrag(float value);
  bool useGravity() const { return _useGravity; }
  void SetUseGravity(bool value);
  /// A kinematic body is moved by its Transform only; it pushes dynamic bodies and ignores
  /// forces.
  bool isKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool value);
  /// How contacts are found for a dynamic body: Continuous (the default) sweeps a body that
  /// moves more than its smallest half extent in a step, so that it cannot pass through
  /// a thin wall; Discrete tests it where each step leaves it, which costs far less and
  /// suits small, short-lived pieces whose path nothing depends on.
  enum class CollisionDetection { Discrete, Continuous };
  CollisionDetection collisionDetection() const { return _collisionDetection; }
  void SetCollisionDetection(CollisionDetection value);
  /// Frozen axes (world axes) hold under gravity, forces and contacts.
  int constraints() const { return _constraints; }
  void SetConstraints(int value);

  glm::vec3 velocity() const;  ///< world units per second
  void SetVelocity(glm::vec3 value);  ///< frozen axes stay at 0; wakes the body
  glm::vec3 angularVelocity() const;  ///< radians per second, world axes
  void SetAngularVelocity(glm::vec3 value);

  /// Pushes at the centre of mass. Ignored by kinematic bodies.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  /// Pushes at a world position: off the centre of mass the body also starts to spin.
  void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
  /// Turns about world axes (for Acceleration and VelocityChange: radians/s² and radians/s).
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

  glm::vec3 position() const;  ///< the body's world position (as of the last step or set)
  void SetPosition(glm::vec3 value);  ///< teleports the body and its Transform
  glm::quat rotation() const;
  void SetRotation(glm::quat value);  ///< turns the body and its Transform at once

  bool IsSleeping() const;  ///< at rest: the physics engine stopped simulating it
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_internal::WorldImpl;
  void Report(const char* what, const char* used) const;
  void Apply();  // pushes the settings into the physics body
  bool PoseInBody() const;

  PhysicsWorld* _world = nullptr;  // null once the world has gone
  physics_internal::BodyRecord* _record = nullptr;
  float _mass = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  bool _useGravity = true;
  bool _isKinematic = false;
  int _constraints = RigidbodyConstraintsNone;
  CollisionDetection _collisionDetection = CollisionDetection::Continuous;
};

}  // namespace engine
