/*
 * Installs a projection that looks up the main camera on each call and answers depth -1, hidden,
 * without one.
 */
#include "engine/ui/MainCameraProjection.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

void UseMainCameraForWorldCanvases() {
  Canvas::SetDefaultWorldToScreen([](const glm::vec3& world) -> glm::vec3 {
    Camera* camera = Camera::main();
    if (!camera) return glm::vec3(0.0f, 0.0f, -1.0f);
    return camera->WorldToScreenPoint(world);
  });
}

}  // namespace engine
