/*
 * Keeps the settings of a rigid body in the component and pushes them to its Bullet body through
 * Apply(), while velocities live only in the Bullet body and are read from there. Pose is shared
 * with the Transform: PoseInBody() decides which of the two is current, and SetPosition and
 * SetRotation write both. The constructor adds the record and the destructor releases it; without
 * an engine there is no record, and calls that need one do nothing or return zero or false.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using physics_internal::ToBt;
using physics_internal::ToGlm;

namespace {
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Rigidbody::Rigidbody() {
  if (Engine* e = Engine::Current()) {
    _world = &e->GetSubsystem<PhysicsWorld>();
    _record = _world->impl().AddBody(this);
    // Hands over the member defaults, so the new Bullet body starts with the values the getters
    // report.
    Apply();
  }
}

Rigidbody::~Rigidbody() {
  if (_world && _record) _world->impl().ReleaseBody(_record);
}

void Rigidbody::OnEnable() {
  if (_world && _record) _world->impl().SetBodyWanted(_record, true);
}

void Rigidbody::OnDisable() {
  if (_world && _record) _world->impl().SetBodyWanted(_record, false);
}

void Rigidbody::Report(const char* what, const char* used) const {
  std::fprintf(stderr, "Rigidbody on '%s': bad %s; using %s\n", gameObject() ? gameObject()->name().c_str() : "?",
               what, used);
}

void Rigidbody::Apply() {
  if (_world && _record) _world->impl().ApplySettings(*_record);
}

void Rigidbody::SetMass(float value) {
  // The lower bound also turns away zero and negative masses.
  if (!std::isfinite(value) || value < 1e-7f) {
    Report("mass (finite, >= 1e-7 expected)", "the previous mass");
    return;
  }
  _mass = value;
  Apply();
}

void Rigidbody::SetDrag(float value) {
  if (!std::isfinite(value) || value < 0) {
    Report("drag (finite, >= 0 expected)", "the previous drag");
    return;
  }
  _drag = value;
  Apply();
}

void Rigidbody::SetAngularDrag(float value) {
  if (!std::isfinite(value) || value < 0) {
    Report("angular drag (finite, >= 0 expected)", "the previous angular drag");
    return;
  }
  _angularDrag = value;
  Apply();
}

void Rigidbody::SetUseGravity(bool value) {
  _useGravity = value;
  Apply();
}

void Rigidbody::SetIsKinematic(bool value) {
  // AddForce and AddTorque obey this flag at once, whereas SetPosition, SetRotation and IsSleeping
  // go by `kinematicBuilt` in the record.
  _isKinematic = value;
  Apply();
}

void Rigidbody::SetCollisionDetection(CollisionDetection value) {
  _collisionDetection = value;
  Apply();
}

void Rigidbody::SetConstraints(int value) {
  // Bits outside FreezeAll are dropped silently, so constraints() may return less than was passed
  // in.
  _constraints = value & FreezeAll;
  Apply();
}

glm::vec3 Rigidbody::velocity() const { return _record ? ToGlm(_record->body->getLinearVelocity()) : glm::vec3(0.0f); }

void Rigidbody::SetVelocity(glm::vec3 value) {
  if (!_record) return;
  if (!Finite(value)) {
    Report("velocity (finite expected)", "the previous velocity");
    return;
  }
  btRigidBody& body = *_record->body;
  // Bullet's setter does not apply the freeze factors, so it is done here: with Y frozen the
  // factor is (1, 0, 1), and (2, 3, 4) becomes (2, 0, 4).
  body.setLinearVelocity(ToBt(value) * body.getLinearFactor());
  // Setting a velocity does not wake a sleeping Bullet body; without this it would stay put.
  body.activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return _record ? ToGlm(_record->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(glm::vec3 value) {
  if (!_record) return;
  if (!Finite(value)) {
    Report("angular velocity (finite expected)", "the previous angular velocity");
    return;
  }
  btRigidBody& body = *_record->body;
  body.setAngularVelocity(ToBt(value) * body.getAngularFactor());
  body.activate(true);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  // Pushing at the body's own position makes the lever arm zero, so no spin results.
  AddForceAtPosition(force, position(), mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
  // Comes before the finite check, so a kinematic body ignores even a bad force without a message.
  if (!_record || _isKinematic) return;
  if (!Finite(force) || !Finite(position)) {
    Report("force (finite expected)", "no force");
    return;
  }
  btRigidBody& body = *_record->body;
  // The Transform is where the body is about to be, even before its first step.
  const btVector3 arm = ToBt(position - transform()->position());
  // Bullet applies the freeze factors to forces and impulses itself.
  switch (mode) {
    case ForceMode::Force:
      body.applyForce(ToBt(force), arm);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass later, so multiplying here cancels it: an acceleration of 3 on
      // a mass of 2 is applied as a force of 6 and gives 3 again.
      body.applyForce(ToBt(force * _mass), arm);
      break;
    case ForceMode::Impulse:
      body.applyImpulse(ToBt(force), arm);
      break;
    case ForceMode::VelocityChange:
      // The same cancelling for an instant change: 5 units/s on a mass of 4 becomes an impulse of
      // 20.
      body.applyImpulse(ToBt(force * _mass), arm);
      break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (!_record || _isKinematic) return;
  if (!Finite(torque)) {
    Report("torque (finite expected)", "no torque");
    return;
  }
  btRigidBody& body = *_record->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Inverting the inverse inertia gives the world-space inertia tensor; times the wanted
      // angular acceleration, that is the torque that produces it, whatever the body's shape.
      body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      // Written straight to the spin, so the inertia plays no part; the freeze factor has to be
      // applied by hand, unlike in the torque calls above.
      body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

bool Rigidbody::PoseInBody() const {
  // Until the next sync a body not yet simulated, or one whose Transform was moved, stands
  // where its Transform says.
  return _record && _record->inWorld && transform()->worldVersion() == _record->syncedVersion;
}

glm::vec3 Rigidbody::position() const {
  return PoseInBody() ? ToGlm(_record->body->getWorldTransform().getOrigin()) : transform()->position();
}

void Rigidbody::SetPosition(glm::vec3 value) {
  if (!Finite(value)) {
    Report("position (finite expected)", "the previous position");
    return;
  }
  // Both the Transform and the Bullet pose get the value, so position() returns it whichever of
  // the two it reads.
  transform()->SetPosition(value);
  if (!_record) return;
  btTransform pose = _record->body->getWorldTransform();
  pose.setOrigin(ToBt(value));
  _record->body->setWorldTransform(pose);
  // Bullet works out a kinematic body's velocity from the gap between its interpolation pose and
  // its new pose, so that one keeps the old pose. For a dynamic body both are moved together,
  // which makes the jump a teleport rather than a motion.
  if (!_record->kinematicBuilt) _record->body->setInterpolationWorldTransform(pose);
  _record->body->activate(true);
}

glm::quat Rigidbody::rotation() const {
  return PoseInBody() ? ToGlm(_record->body->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::SetRotation(glm::quat value) {
  const float len = glm::length(value);
  // A NaN or infinite component makes the length non-finite, so one test covers all four; the
  // lower bound keeps the division below away from zero.
  if (!std::isfinite(len) || len < 1e-6f) {
    Report("rotation (a finite, non-zero quaternion expected)", "the previous rotation");
    return;
  }
  // Callers may pass any usable length: (w 2, x 0, y 0, z 0) has length 2 and becomes the unit
  // quaternion (1, 0, 0, 0).
  value /= len;
  transform()->SetRotation(value);
  if (!_record) return;
  btTransform pose = _record->body->getWorldTransform();
  pose.setRotation(ToBt(value));
  _record->body->setWorldTransform(pose);
  if (!_record->kinematicBuilt) _record->body->setInterpolationWorldTransform(pose);
  _record->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // A body outside the world or built as kinematic reports false even when Bullet has it inactive.
  return _record && _record->inWorld && !_record->kinematicBuilt && !_record->body->isActive();
}

void Rigidbody::WakeUp() {
  if (_record) _record->body->activate(true);
}

}  // namespace engine
