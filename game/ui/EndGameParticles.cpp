/*
 * Starts and stops one particle system on level events; Awake looks it up once, and each handler
 * does nothing when there is none.
 */
#include "game/ui/EndGameParticles.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Tarnkit::Utils {

void EndGameParticles::Awake() {
  particles = gameObject()->GetComponent<engine::ParticleSystem>();
  if (engine::ParticleSystem* p = particles.get()) p->Stop();
}

void EndGameParticles::OnWinEnter() {
  engine::ParticleSystem* p = particles.get();
  if (p && startOnVictory) p->Play();
}

void EndGameParticles::OnLoseEnter() {
  engine::ParticleSystem* p = particles.get();
  if (p && startOnLose) p->Play();
}

void EndGameParticles::OnMenuEnter() {
  if (engine::ParticleSystem* p = particles.get()) {
    p->Stop();
    // Clear follows Stop so that particles already emitted do not linger over the menu.
    p->Clear();
  }
}

}  // namespace Tarnkit::Utils
