// The fighter standing on a tile: picks the nearest living enemy health system in range,
// turns to it and fires its weapons; dies and revives with its own health system.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class AnimatorController;
class Collider;
}  // namespace engine

struct Team;
class HealthSystem;
class Weapon;

/// Idle outside fights. GetClosestTarget starts fighting; Stop ends it. Death only clears
/// Alive: a dead unit keeps its target and (a turret) keeps firing until Stop. A unit fires
/// only once it faces its target (FacesTarget), so every shot goes where the player sees
/// it aim.
class Unit : public engine::Behaviour {
 public:
  /// How far (degrees) the turning part may point off the target for a shot: at a range of
  /// 12 a shot then still meets a soldier's box from a gun held at the hip.
  static constexpr float kAimDegrees = 1.0f;

  float timeBetweenShots = 1.0f;  ///< seconds between turret volleys (soldiers don't use it)
  float range = 10.0f;            ///< radius of the target search, world units
  float rotationSpeed = 5.0f;     ///< fraction of the remaining turn done per second (capped at all of it)
  const ::Team* EnemyTeam = nullptr;  ///< the side fought, from the last GetClosestTarget
  bool fighting = false;  ///< set by GetClosestTarget, cleared by Stop

  /// Collects weapons (active ones, hierarchy order), the animator and the health system,
  /// and listens to the health system's death and hits.
  void Awake() override;
  /// Stops listening to every health system it subscribed to.
  void OnDestroy() override;

  bool Alive() const { return _alive; }
  /// The current target (null when none).
  HealthSystem* target() const;
  const std::vector<engine::Ref<Weapon>>& weapons() const { return _weapons; }
  HealthSystem* healthSystem() const;

  /// Enters fighting against `enemyTeam` and takes the nearest candidate on its health
  /// layer within range; a kept target goes only for a strictly nearer one.
  void GetClosestTarget(const ::Team* enemyTeam);
  /// No target, not fighting.
  void Stop();
  /// Alive again with a full health system.
  virtual void Revive();
  /// Fires (here: a medium haptic pulse only; soldiers and turrets fire weapons).
  virtual void Shoot();
  /// Has a target, and the part that turns to it points at it within kAimDegrees (seen
  /// from this unit's position, as RotateToTarget turns it). A unit with no turning part
  /// counts as facing it.
  bool FacesTarget() const;

 protected:
  /// The health system was hit: trigger "GetHit".
  virtual void OnHit();
  /// With a target: turn to it, then "Shoot" on once it faces it; without: "Shoot" off.
  void Update() override;
  /// The health system died: not Alive.
  virtual void Death();
  /// Turns towards the target (here: does nothing).
  virtual void RotateToTarget();
  /// The transform that RotateToTarget turns and whose forward is the line of fire (here:
  /// none).
  virtual const engine::Transform* AimPart() const { return nullptr; }

  /// Turns `part` towards the target as seen from this unit's position, by the fraction
  /// rotationSpeed × frame time of the remaining angle.
  void TurnTowardsTarget(engine::Transform* part) const;
  void SetAnimatorBool(std::string_view name, bool value);
  void SetAnimatorTrigger(std::string_view name);
  /// The animator's "Shoot", set every frame: by its id, found once per controller.
  void SetShooting(bool value);

  bool _alive = true;
  std::vector<engine::Ref<Weapon>> _weapons;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<HealthSystem> _healthSystem;
  engine::Ref<HealthSystem> _target;
  std::vector<engine::Ref<engine::Collider>> _hitColliders;

 private:
  void OnTargetDeath();
  void Watch(HealthSystem* hs);
  void Unwatch(HealthSystem* hs);

  // Health systems whose onDeath holds our OnTargetDeath (the target's death stays heard
  // after the target is dropped), so a destroyed unit can leave their lists.
  std::vector<engine::Ref<HealthSystem>> _watched;
  // "Shoot"'s id and the controller it was found in: another controller looks it up again.
  const engine::AnimatorController* _shootIdIn = nullptr;
  int _shootId = -1;
};
