#include "game/combat/Solider.h"

#include "game/combat/Weapon.h"
#include "game/shared/Team.h"

void Solider::Revive() {
  if (!_alive) SetAnimatorTrigger("Revive");
  Unit::Revive();
}

void Solider::Shoot() {
  // An event before any fight has no side to shoot at; one while still turning would send
  // the bullet past the target.
  if (!EnemyTeam || _weapons.empty() || !FacesTarget()) return;
  if (Weapon* w = _weapons.front().get()) w->Shoot(EnemyTeam->healthLayer);
}

void Solider::Death() {
  _alive = false;
  SetAnimatorTrigger("Dead");
}

void Solider::RotateToTarget() { TurnTowardsTarget(transform()); }
