/*
 * Asks the shared particle pool for one effect at a given point, once a template is set; the
 * overload without arguments passes the spawner's own position.
 */
#include "game/combat/ParticleSpawner.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/pool/ParticlePool.h"

void ParticleSpawner::Spawn() { Spawn(transform()->position()); }

void ParticleSpawner::Spawn(glm::vec3 position) {
  if (!particlePrefab) {
    std::fprintf(stderr, "ParticleSpawner '%s': no particlePrefab set\n", gameObject()->name().c_str());
    return;
  }
  Framework::ParticlePool::Spawn(*particlePrefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), transform());
}
