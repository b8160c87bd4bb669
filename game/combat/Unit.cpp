#include "game/combat/Unit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/Weapon.h"
#include "game/shared/Team.h"
#include "sdk/haptics/Haptics.h"

void Unit::Awake() {
  for (Weapon* w : gameObject()->GetComponentsInChildren<Weapon>()) _weapons.emplace_back(w);
  _animator = gameObject()->GetComponentInChildren<engine::Animator>();
  _healthSystem = gameObject()->GetComponentInChildren<HealthSystem>();
  if (HealthSystem* hs = _healthSystem.get()) {
    // Member pointers to virtuals: the subclass's Death and OnHit are the ones called.
    hs->onDeath.Add(this, &Unit::Death);
    hs->onHit.Add(this, &Unit::OnHit);
  } else {
    std::fprintf(stderr, "Unit '%s': no HealthSystem on it or below; it can never fall\n",
                 gameObject()->name().c_str());
  }
}

void Unit::OnDestroy() {
  if (HealthSystem* hs = _healthSystem.get()) {
    hs->onDeath.Remove(this, &Unit::Death);
    hs->onHit.Remove(this, &Unit::OnHit);
  }
  for (engine::Ref<HealthSystem>& w : _watched) {
    if (HealthSystem* hs = w.get()) hs->onDeath.Remove(this, &Unit::OnTargetDeath);
  }
  _watched.clear();
}

HealthSystem* Unit::target() const { return _target.get(); }
HealthSystem* Unit::healthSystem() const { return _healthSystem.get(); }

void Unit::Watch(HealthSystem* hs) {
  hs->onDeath.Add(this, &Unit::OnTargetDeath);
  _watched.emplace_back(hs);
}

void Unit::Unwatch(HealthSystem* hs) {
  hs->onDeath.Remove(this, &Unit::OnTargetDeath);
  // One entry per subscription; dead ones are dropped on the way.
  auto it = std::find_if(_watched.begin(), _watched.end(), [hs](const engine::Ref<HealthSystem>& w) { return w == hs; });
  if (it != _watched.end()) _watched.erase(it);
  std::erase_if(_watched, [](const engine::Ref<HealthSystem>& w) { return !w; });
}

void Unit::GetClosestTarget(const ::Team* enemyTeam) {
  fighting = true;
  EnemyTeam = enemyTeam;
  if (!enemyTeam) {
    std::fprintf(stderr, "Unit '%s': told to fight no team; no target\n", gameObject()->name().c_str());
    return;
  }
  const glm::vec3 self = transform()->position();
  // The array is refilled in place: nothing else holds the last query's result, and a
  // turret without a target asks every frame.
  engine::Physics::OverlapSphereNonAlloc(self, range, _hitColliders,
                                         engine::LayerMask::GetMask(enemyTeam->healthLayer));
  // The walk decides first and subscribes once: taking each nearer candidate in turn and
  // switching the death subscription at every step ends in the same lists, at the cost
  // of a subscription per step.
  HealthSystem* const own = _healthSystem.get();
  HealthSystem* const before = _target.get();
  HealthSystem* choice = before;
  float choiceDistance = choice ? glm::distance(self, choice->transform()->position()) : 0.0f;
  bool changed = false;
  for (const engine::Ref<engine::Collider>& ref : _hitColliders) {
    engine::Collider* collider = ref.get();
    if (!collider) continue;
    HealthSystem* candidate = collider->gameObject()->GetComponent<HealthSystem>();
    if (candidate && candidate == own) continue;
    const float d = glm::distance(self, collider->transform()->position());
    // Strictly nearer only: on a tie the one met first stays. A collider on the layer
    // without a health system is an empty candidate: nearer, it empties the choice.
    if (choice && !(d < choiceDistance)) continue;
    choice = candidate;
    choiceDistance = d;
    changed = true;
  }
  if (!changed) return;  // nothing found: the target (even one now out of range) stays
  if (before) Unwatch(before);
  _target = choice;
  if (choice) Watch(choice);
}

void Unit::Stop() {
  _target.Reset();
  fighting = false;
}

void Unit::OnTargetDeath() { _target.Reset(); }

void Unit::Revive() {
  _alive = true;
  if (HealthSystem* hs = _healthSystem.get()) hs->Revive();
}

void Unit::Shoot() { sdk::Haptics::Play(sdk::HapticType::MediumImpact); }

void Unit::OnHit() { SetAnimatorTrigger("GetHit"); }

void Unit::Update() {
  if (_target) {
    // Turned first, so the frame that brings the aim on target already shoots.
    RotateToTarget();
    SetShooting(FacesTarget());
  } else {
    SetShooting(false);
  }
}

bool Unit::FacesTarget() const {
  const HealthSystem* t = _target.get();
  if (!t) return false;
  const engine::Transform* part = AimPart();
  if (!part) return true;
  const glm::vec3 direction = t->transform()->position() - transform()->position();
  const float length = glm::length(direction);
  if (!(length > 0.0f)) return true;  // standing on it
  static const float kCosAim = std::cos(glm::radians(kAimDegrees));
  return glm::dot(part->forward(), direction / length) >= kCosAim;
}

void Unit::Death() { _alive = false; }

void Unit::RotateToTarget() {}

void Unit::TurnTowardsTarget(engine::Transform* part) const {
  const HealthSystem* t = _target.get();
  if (!part || !t) return;
  const glm::vec3 direction = t->transform()->position() - transform()->position();
  if (glm::dot(direction, direction) <= 0.0f) return;  // standing on it: no direction to face
  const glm::quat wanted = engine::LookRotation(direction, engine::kUp);
  const glm::quat current = part->rotation();
  // Already facing it (within about 0.16°): no write, so a still unit does not move its
  // colliders every physics step. The tolerance must be one a float can hold: 1 - 1e-8
  // rounds to 1, and 1 - 1e-6 is some seventeen float steps below it.
  constexpr float kFacing = 1.0f - 1e-6f;
  static_assert(kFacing < 1.0f);
  if (std::fabs(glm::dot(current, wanted)) > kFacing) return;
  part->SetRotation(engine::Slerp(current, wanted, rotationSpeed * engine::Time::deltaTime()));
}

void Unit::SetAnimatorBool(std::string_view name, bool value) {
  if (engine::Animator* a = _animator.get()) a->SetBool(name, value);
}

void Unit::SetShooting(bool value) {
  engine::Animator* a = _animator.get();
  if (!a) return;
  if (!a->controller()) return a->SetBool("Shoot", value);  // says once that it has none
  if (a->controller() != _shootIdIn) {
    _shootIdIn = a->controller();
    _shootId = a->ParameterId("Shoot");
  }
  a->SetBool(_shootId, value);
}

void Unit::SetAnimatorTrigger(std::string_view name) {
  if (engine::Animator* a = _animator.get()) a->SetTrigger(name);
}
