/*
 * Adds a bullet to the base weapon's shot: takes one from the pool at the muzzle, launches it with
 * this weapon's settings and puts it on the given layer.
 */
#include "game/combat/SingleBulletWeapon.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/pool/GameObjectPool.h"
#include "game/combat/Bullet.h"

void SingleBulletWeapon::Shoot(int layer) {
  Weapon::Shoot(layer);
  engine::GameObjectPool* bullets = PoolOf(bulletPoolRef, "bullet");
  if (!bullets) return;
  engine::Transform* muzzle = Muzzle();
  // The muzzle's rotation has to be given here, since Launch takes the velocity from the bullet's
  // forward.
  engine::GameObject* go = bullets->Spawn(muzzle->position(), muzzle->rotation());
  if (!go) return;
  if (Bullet* bullet = go->GetComponent<Bullet>()) {
    bullet->Launch(bulletSpeed, range, bulletDamage, bulletscale);
  } else {
    std::fprintf(stderr, "SingleBulletWeapon '%s': the bullet '%s' has no Bullet; it does not fly\n",
                 gameObject()->name().c_str(), go->name().c_str());
  }
  go->SetLayer(layer);
}
