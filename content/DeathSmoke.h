// Smoke over a fallen turret: turrets have no fall, so their death is shown this way.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}
class HealthSystem;

namespace content {

/// Plays `smoke` while `health` is dead and stops it when revived. Looks only: a dead
/// turret goes on turning and firing until its fight ends, as every unit does.
class DeathSmoke : public engine::Behaviour {
 public:
  engine::Ref<HealthSystem> health;
  engine::Ref<engine::ParticleSystem> smoke;

  void Update() override;

 private:
  bool _shown = false;
};

}  // namespace content
