/*
 * Polls the unit's health each frame and acts only when the dead state differs from the one last
 * shown.
 */
#include "content/DeathSmoke.h"

#include "engine/render/ParticleSystem.h"
#include "game/combat/HealthSystem.h"

namespace content {

void DeathSmoke::Update() {
  HealthSystem* h = health.get();
  engine::ParticleSystem* s = smoke.get();
  if (!h || !s || h->Dead() == _shown) return;
  _shown = h->Dead();
  if (_shown) {
    s->Play();
  } else {
    s->Stop();
  }
}

}  // namespace content
