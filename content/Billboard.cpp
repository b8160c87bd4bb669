#include "content/Billboard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace content {

void Billboard::OnEnable() { engine::Engine::Current()->GetSubsystem<BillboardSystem>().Add(this); }

void Billboard::OnDisable() {
  if (auto* system = engine::Engine::Current()->FindSubsystem<BillboardSystem>()) system->Remove(this);
}

void BillboardSystem::Add(Billboard* b) {
  _billboards.push_back(b);
  _added = true;
}

void BillboardSystem::Remove(Billboard* b) { std::erase(_billboards, b); }

void BillboardSystem::OnAfterUpdate() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const glm::quat wanted = camera->transform()->rotation();
  if (!_added && std::abs(glm::dot(wanted, _faced)) > 0.99999f) return;
  // Same rotation as the camera: each label's face is parallel to the screen, upright.
  for (Billboard* b : _billboards) b->transform()->SetRotation(wanted);
  _faced = wanted;
  _added = false;
}

}  // namespace content
