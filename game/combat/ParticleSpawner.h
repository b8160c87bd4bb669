// Spawns a particle effect from the framework's pool, for events bound in content.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
struct ObjectTemplate;
}

class ParticleSpawner : public engine::Behaviour {
 public:
  const engine::ObjectTemplate* particlePrefab = nullptr;  ///< the effect; a data asset, outlives us

  /// One effect at the spawner's position, unrotated, as its child.
  void Spawn();
  /// One effect at world `position`, unrotated, as the spawner's child.
  void Spawn(glm::vec3 position);
};
