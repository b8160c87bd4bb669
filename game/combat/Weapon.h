// A gun on a unit: muzzle flash and shell per shot; SingleBulletWeapon adds the bullet.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObjectPool;
class Transform;
}  // namespace engine

struct LeanGameobjectPoolRef;

/// Fields are set by content. Pools are reached through their reference assets at each
/// shot, so a scene reload that brings new pools needs nothing from the weapon.
class Weapon : public engine::Behaviour {
 public:
  engine::Transform* bulletSpawnPoint = nullptr;  ///< the muzzle (forward = fire); null: the weapon itself
  LeanGameobjectPoolRef* bulletPoolRef = nullptr;
  LeanGameobjectPoolRef* bulletShellPoolRef = nullptr;  ///< optional: none, no shell
  LeanGameobjectPoolRef* muzzleFlashPoolref = nullptr;
  float bulletSpeed = 20.0f;  ///< world units per second
  int bulletDamage = 10;      ///< hit points per bullet
  float bulletscale = 1.0f;   ///< bullet width and height factor
  float range = 10.0f;        ///< world units a bullet flies before it disappears

  /// Muzzle flash (riding on the muzzle) and, with a shell pool, a shell; `layer` is for
  /// the bullets of derived weapons.
  virtual void Shoot(int layer);

 protected:
  /// The muzzle transform used for this shot.
  engine::Transform* Muzzle() const;
  /// The live pool behind `ref`, or null (said once per weapon when a needed one is missing).
  engine::GameObjectPool* PoolOf(const LeanGameobjectPoolRef* ref, const char* what);

 private:
  bool _warned = false;
};
