#include "content/Billboard.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace content {

void Billboard::LateUpdate() {
  // Same rotation as the camera: the label's face is parallel to the screen, upright.
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const glm::quat wanted = camera->transform()->rotation();
  // Setting a rotation dirties the label's subtree: only when it really changes.
  if (std::abs(glm::dot(wanted, transform()->rotation())) < 0.99999f) transform()->SetRotation(wanted);
}

}  // namespace content
