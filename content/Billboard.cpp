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

bool BillboardSystem::Holds(const Billboard* b) const {
  return b->_slot >= 0 && static_cast<size_t>(b->_slot) < _billboards.size() && _billboards[b->_slot] == b;
}

void BillboardSystem::Add(Billboard* b) {
  if (Holds(b)) return;
  b->_slot = static_cast<int>(_billboards.size());
  _billboards.push_back(b);
  _added = true;
}

void BillboardSystem::Remove(Billboard* b) {
  // The last one takes its place: a level hides thousands of labels one by one.
  if (!Holds(b)) return;
  const int slot = b->_slot;
  _billboards[slot] = _billboards.back();
  _billboards[slot]->_slot = slot;
  _billboards.pop_back();
  b->_slot = -1;
}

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
