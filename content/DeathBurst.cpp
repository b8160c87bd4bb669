/*
 * While enabled, listens for one unit's death, then spawns a pooled effect 0.6 units above it and
 * tints it by the unit's layer. `health` has to be set before enabling, or nothing is subscribed.
 */
#include "content/DeathBurst.h"

#include "content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/LeanGameobjectPoolRef.h"
#include "game/shared/Team.h"

namespace content {

void DeathBurst::OnEnable() {
  if (HealthSystem* h = health.get()) h->onDeath.Add(this, &DeathBurst::OnDeath);
}

void DeathBurst::OnDisable() {
  if (HealthSystem* h = health.get()) h->onDeath.Remove(this, &DeathBurst::OnDeath);
}

void DeathBurst::OnDeath() {
  HealthSystem* h = health.get();
  // An unset reference or one without a live pool just skips the effect.
  engine::GameObjectPool* effects = pool ? pool->leanGameobjectPool.get() : nullptr;
  if (!h || !effects) return;
  engine::GameObject* go = effects->Spawn(h->transform()->position() + glm::vec3(0.0f, 0.6f, 0.0f));
  if (!go) return;
  // The debris (the effect's first system) takes the colour of the side that fell.
  auto* debris = go->GetComponentInChildren<engine::ParticleSystem>();
  const Team* side = Teams::ByHealthLayer(h->gameObject()->layer());
  if (debris && side) {
    // A side colour of (1.0, 0.4, 0.2) starts opaque and fades to a fully transparent (0.5, 0.2,
    // 0.1).
    debris->startColor = glm::vec4(glm::vec3(side->color), 1.0f);
    debris->endColor = glm::vec4(glm::vec3(side->color) * 0.5f, 0.0f);
  }
}

}  // namespace content
