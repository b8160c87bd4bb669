/*
 * Steps a disabled particle system by hand in Update and turns its particles into canvas quads in
 * Populate. AddTo prepares both components.
 */
#include "content/CanvasParticles.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/ShapeImages.h"

namespace content {

void CanvasParticles::Awake() {
  engine::Graphic::Awake();
  // The system must already be on the object, which is why AddTo adds it first.
  particles = gameObject()->GetComponent<engine::ParticleSystem>();
  SetRaycastTarget(false);
}

void CanvasParticles::Update() {
  if (engine::ParticleSystem* p = particles.get()) p->Simulate(engine::Time::deltaTime());
}

void CanvasParticles::Populate(engine::QuadSink& sink) const {
  const engine::ParticleSystem* p = particles.get();
  if (!p) return;
  // Without a texture of its own, a particle is drawn as a disc.
  const engine::Image2D* texture = p->texture ? p->texture : &engine::ShapeImages::Disc();
  for (const engine::ParticleSystem::Particle& q : p->particles()) {
    const glm::vec2 c(q.position.x, q.position.y);
    // Half the size goes to each side of the centre: size 20 at x = 50 covers 40 to 60.
    const glm::vec2 half(p->SizeOf(q) * 0.5f);
    sink.AddRect(c - half, c + half, {0.0f, 0.0f}, {1.0f, 1.0f}, p->ColorOf(q) * color(), texture);
  }
}

engine::ParticleSystem* CanvasParticles::AddTo(engine::GameObject* go) {
  auto* system = go->AddComponent<engine::ParticleSystem>();
  system->simulateInWorldSpace = false;
  system->playOnAwake = false;
  system->looping = false;
  system->shape = engine::ParticleShape::Sphere;
  system->SetEnabled(false);
  go->AddComponent<CanvasParticles>();
  return system;
}

}  // namespace content
