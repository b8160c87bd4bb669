/*
 * Repaints a unit's parts only when the watched object's layer or the skin version differs from
 * the last pair seen.
 */
#include "content/TeamTint.h"

#include "content/Assets.h"
#include "content/SkinLooks.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace content {

void TeamTint::Update() {
  engine::GameObject* watched = healthObject.get();
  if (!watched || (watched->layer() == _seenLayer && SkinShop::Version() == _seenSkins)) return;
  // Stored before the team lookup, so a layer without a team is looked up once, not every frame.
  _seenLayer = watched->layer();
  _seenSkins = SkinShop::Version();
  const Team* team = Teams::ByHealthLayer(_seenLayer);
  if (!team) return;
  const glm::vec4 colour = UnitColour(*team);
  for (const auto& part : parts) {
    if (engine::MeshRenderer* r = part.get()) r->material()->SetColor(colour);
  }
}

}  // namespace content
