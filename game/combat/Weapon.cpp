/*
 * Plays the shot sound, then spawns the pooled effects of one shot at the muzzle. Shoot resolves
 * each pool through PoolOf as it fires, so a missing pool skips only its own effect.
 */
#include "game/combat/Weapon.h"
#include "game/shared/Feedback.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/pool/GameObjectPool.h"
#include "game/combat/LeanGameobjectPoolRef.h"

engine::Transform* Weapon::Muzzle() const { return bulletSpawnPoint ? bulletSpawnPoint : transform(); }

engine::GameObjectPool* Weapon::PoolOf(const LeanGameobjectPoolRef* ref, const char* what) {
  engine::GameObjectPool* pool = ref ? ref->leanGameobjectPool.get() : nullptr;
  if (!pool && !_warned) {
    // Once: a weapon fires many times a second.
    std::fprintf(stderr, "Weapon '%s': no live %s pool (%s); that part of the shot is skipped\n",
                 gameObject()->name().c_str(), what, ref ? "its setter has not run or the pool is gone" : "no reference set");
    // One flag covers all pools of this weapon: once a missing flash pool is reported, a missing
    // shell pool stays silent.
    _warned = true;
  }
  return pool;
}

void Weapon::Shoot(int) {
  Tarnkit::Feedback::Sound(Tarnkit::Feedback::Sounds::kShot);
  engine::Transform* muzzle = Muzzle();
  const glm::vec3 position = muzzle->position();
  const glm::quat rotation = muzzle->rotation();
  if (engine::GameObjectPool* flashes = PoolOf(muzzleFlashPoolref, "muzzle flash")) {
    flashes->Spawn(position, rotation, muzzle);
  }
  // Checked before PoolOf, which would report a null reference as a fault although shells are
  // optional.
  if (bulletShellPoolRef) {
    if (engine::GameObjectPool* shells = PoolOf(bulletShellPoolRef, "shell")) shells->Spawn(position, rotation);
  }
}
