// The moment a unit falls: a burst of debris in its side's colour around a bright flash,
// from a pool of the scene, so a death reads at phone size (the soldier's fall and the
// turret's smoke follow).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class HealthSystem;
struct LeanGameobjectPoolRef;

namespace content {

class DeathBurst : public engine::Behaviour {
 public:
  engine::Ref<HealthSystem> health;
  LeanGameobjectPoolRef* pool = nullptr;  ///< the death effects (CombatPools().deathBursts)

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnDeath();
};

}  // namespace content
