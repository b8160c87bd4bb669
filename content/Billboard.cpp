#include "content/Billboard.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace content {

void Billboard::LateUpdate() {
  // Same rotation as the camera: the label's face is parallel to the screen, upright.
  if (engine::Camera* camera = engine::Camera::main()) transform()->SetRotation(camera->transform()->rotation());
}

}  // namespace content
