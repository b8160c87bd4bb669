/*
 * Ties a collider component to its record in the physics world: the constructor adds it, enabling
 * and disabling switch whether it is wanted, and the destructor releases it. Setters store the
 * value in the component first and then mark the record as changed.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

Collider::Collider() {
  // With no current engine both pointers stay null; later calls into the world are then skipped,
  // while the setters still store their values.
  if (Engine* e = Engine::Current()) {
    _world = &e->GetSubsystem<PhysicsWorld>();
    _record = _world->impl().AddCollider(this);
  }
}

Collider::~Collider() {
  if (_world && _record) _world->impl().ReleaseCollider(_record);
}

void Collider::OnEnable() {
  if (_world && _record) _world->impl().SetColliderWanted(_record, true);
}

void Collider::OnDisable() {
  if (_world && _record) _world->impl().SetColliderWanted(_record, false);
}

void Collider::SetIsTrigger(bool value) {
  if (_isTrigger == value) return;
  _isTrigger = value;
  MarkShapeChanged();
}

void Collider::SetCenter(glm::vec3 value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
    ReportBadValue("center", "the previous centre");
    return;
  }
  _center = value;
  MarkShapeChanged();
}

void Collider::MarkShapeChanged() {
  if (_world && _record) _world->impl().MarkColliderChanged(_record);
}

void Collider::ReportBadValue(const char* what, const char* used) const {
  std::fprintf(stderr, "collider on '%s': bad %s; using %s\n", gameObject() ? gameObject()->name().c_str() : "?",
               what, used);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Starts at the collider's own object, so an enabled body there wins over one on a parent; a
  // disabled body is passed over and the climb goes on.
  for (Transform* t = transform(); t; t = t->parent()) {
    for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>()) {
      if (rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

}  // namespace engine
