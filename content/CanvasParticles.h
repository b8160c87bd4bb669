// Draws a particle effect on a canvas, over the UI: the particle system on the same object
// stays disabled (so the 3D pass passes it by) and is simulated here on the scaled game
// clock, its particles in the object's local canvas units.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {
class ParticleSystem;
}

namespace content {

class CanvasParticles : public engine::Graphic {
 public:
  engine::Ref<engine::ParticleSystem> particles;  ///< the system on this object, found on creation

  void Awake() override;
  void Update() override;
  /// One square per particle, `size` canvas units wide, tinted by its colour.
  void Populate(engine::QuadSink& sink) const override;
  /// Particles never take the pointer.
  bool Raycast(glm::vec2, const engine::Canvas&) const override { return false; }

  /// A particle system set up to be drawn by a CanvasParticles on the same object: simulated
  /// locally, not played on its own, and disabled for the 3D pass.
  static engine::ParticleSystem* AddTo(engine::GameObject* go);
};

}  // namespace content
