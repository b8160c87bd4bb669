// Infantry: fires its first weapon from its shooting animation's event (Unit_AE), turns
// its whole body to the target, and plays death and revival.
#pragma once

#include "game/combat/Unit.h"

class Solider : public Unit {
 public:
  /// Plays "Revive" when it was down, then revives like any unit.
  void Revive() override;
  /// The first weapon fires on the enemy's health layer, at each animation event that
  /// finds the soldier facing its target.
  void Shoot() override;

 protected:
  /// Not Alive, then "Dead".
  void Death() override;
  /// The body turns towards the target (tilting too, when it stands higher or lower).
  void RotateToTarget() override;
  /// The whole body turns, the gun with it.
  const engine::Transform* AimPart() const override { return transform(); }
};
