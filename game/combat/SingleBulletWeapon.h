// The weapon that launches one pooled bullet per shot.
#pragma once

#include "game/combat/Weapon.h"

class SingleBulletWeapon : public Weapon {
 public:
  /// Flash and shell, then one bullet from the muzzle along its forward, on `layer` (the
  /// target team's health layer).
  void Shoot(int layer) override;
};
