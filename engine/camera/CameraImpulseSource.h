// A component that starts camera shakes: content sets its strength and length, game code
// calls GenerateImpulse (a group's bump, a hit).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

/// Posts impulses to the current engine's CameraImpulses; every CameraImpulseListener feels
/// them. Strength and length are data: code only asks for an impulse.
class CameraImpulseSource : public Behaviour {
 public:
  /// The default signal's direction and size (before `strength`), world units.
  glm::vec3 defaultVelocity{0.0f, -1.0f, 0.0f};
  float strength = 0.25f;   ///< scales the velocity of every impulse
  float duration = 0.25f;   ///< seconds until an impulse has died out
  float frequency = 8.0f;   ///< swings per second

  /// One impulse with the default signal (defaultVelocity × strength).
  void GenerateImpulse();
  /// One impulse along `velocity` (× strength).
  void GenerateImpulse(glm::vec3 velocity);
};

}  // namespace engine
