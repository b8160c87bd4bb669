#include "content/TeamTint.h"

#include "content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace content {

void TeamTint::Update() {
  engine::GameObject* watched = healthObject.get();
  if (!watched || watched->layer() == _seenLayer) return;
  _seenLayer = watched->layer();
  for (const std::string& name : Teams::Names()) {
    const Team* team = Teams::Find(name);
    if (team->healthLayer != _seenLayer) continue;
    // A little darker than the tiles, so a unit stands out on its own tile.
    const glm::vec4 colour(glm::vec3(team->color) * 0.75f, 1.0f);
    for (const auto& part : parts) {
      if (engine::MeshRenderer* r = part.get()) r->material()->SetColor(colour);
    }
    return;
  }
}

}  // namespace content
