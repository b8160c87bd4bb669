#include "content/UiParticles.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace content {

void UiParticles::Populate(engine::QuadSink& sink) const {
  const auto* system = gameObject()->GetComponent<engine::ParticleSystem>();
  if (!system || palette.empty()) return;
  for (const engine::ParticleSystem::Particle& p : system->particles()) {
    // The sideways speed never changes in flight (gravity pulls down only): it picks the
    // particle's colour and spin direction for its whole life.
    uint32_t bits;
    std::memcpy(&bits, &p.velocity.x, sizeof bits);
    bits ^= bits >> 13;
    bits *= 0x5bd1e995u;
    const glm::vec4 tint = palette[(bits >> 8) % palette.size()] * system->ColorOf(p);
    const float turn = glm::radians(spin * p.age * ((bits & 1u) ? 1.0f : -1.0f) + static_cast<float>(bits % 360u));
    const glm::vec2 along = glm::vec2(std::cos(turn), std::sin(turn)) * (system->SizeOf(p) * 0.5f);
    const glm::vec2 across = glm::vec2(-along.y, along.x) * 0.5f;
    const glm::vec2 c(p.position.x, p.position.y);
    const glm::vec2 corners[4] = {c - along - across, c + along - across, c + along + across, c - along + across};
    const glm::vec2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    sink.Add(corners, uvs, tint * color(), nullptr);
  }
}

}  // namespace content
