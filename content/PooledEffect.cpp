/*
 * Stops, clears and replays the particle systems below the object, so a reused effect starts
 * without old particles.
 */
#include "content/PooledEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace content {

void PooledEffect::OnSpawn() {
  for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    ps->Stop();
    ps->Clear();
    ps->Play();
  }
}

}  // namespace content
