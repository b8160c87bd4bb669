// The end-of-level effect: stopped from creation, played when a win (or, if asked, a loss)
// is entered, stopped and cleared on the way back to the menu.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace Tarnkit::Utils {

class EndGameParticles : public engine::Behaviour {
 public:
  bool startOnVictory = true;
  bool startOnLose = false;
  engine::Ref<engine::ParticleSystem> particles;  ///< the one on this object, found on creation

  void Awake() override;
  void OnWinEnter();
  void OnLoseEnter();
  void OnMenuEnter();
};

}  // namespace Tarnkit::Utils
