// The two texture-tiling helpers.
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/AutoTilingTexture.h"
#include "game/ui/PlatformTiling.h"

namespace Tarnkit::Utils {

// Uses the object's local scale, so the scale of its parents does not count: a local scale of (4,
// 2, 1) gives a tiling of (4, 2).
void AutoTilingTexture::Awake() {
  if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>()) {
    const glm::vec3 s = transform()->localScale();
    renderer->material()->SetMainTextureScale({s.x, s.y});
  }
  SetEnabled(false);
}

}  // namespace Tarnkit::Utils

void PlatformTiling::Start() {
  auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  const std::vector<engine::Material*> materials = renderer->materials();
  if (materials.size() < 2) {
    std::fprintf(stderr, "%s: PlatformTiling needs two materials, found %zu\n", gameObject()->name().c_str(),
                 materials.size());
    return;
  }
  // The size check above keeps index 1 in range. A local x scale of 3 gives 15 repeats.
  materials[1]->SetMainTextureScale({transform()->localScale().x * 5.0f, 0.0f});
}
