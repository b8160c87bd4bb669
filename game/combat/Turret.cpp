/*
 * Adds a volley timer and a renewed target search to Unit's turning and aiming, and fires every
 * other weapon in turn.
 */
#include "game/combat/Turret.h"

#include "engine/time/Time.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/Weapon.h"
#include "game/shared/Team.h"

void Turret::Update() {
  // Runs first, so FacesTarget below judges the head as turned in this frame.
  Unit::Update();
  _timeCpt += engine::Time::deltaTime();
  if (_timeCpt > timeBetweenShots && _target && FacesTarget()) {
    Shoot();
    _timeCpt = 0.0f;  // the excess over timeBetweenShots is dropped
  }
  HealthSystem* t = _target.get();
  if (fighting && (!t || t->Dead())) GetClosestTarget(EnemyTeam);
}

void Turret::Shoot() {
  if (EnemyTeam) {
    const int layer = EnemyTeam->healthLayer;
    // With four weapons the first volley fires 1 and 3, the next 0 and 2.
    for (size_t i = _rightSide ? 0 : 1; i < _weapons.size(); i += 2) {
      if (Weapon* w = _weapons[i].get()) w->Shoot(layer);
    }
  }
  _rightSide = !_rightSide;
}

void Turret::RotateToTarget() { TurnTowardsTarget(rotatingPart); }
