// Labels that face the main camera (tile level labels). The labels hold no per-frame step:
// one system turns them all, and only when the camera has turned or new labels came.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Subsystem.h"

namespace content {

class Billboard : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class BillboardSystem;
  int _slot = -1;  // its place in the system's list while enabled
};

/// Turns every enabled Billboard to the main camera's rotation after Update (the camera is
/// framed in Update), so a still camera costs one comparison a frame.
class BillboardSystem : public engine::Subsystem {
 public:
  explicit BillboardSystem(engine::Engine&) {}
  void OnAfterUpdate() override;

  void Add(Billboard* b);
  void Remove(Billboard* b);

 private:
  bool Holds(const Billboard* b) const;
  std::vector<Billboard*> _billboards;
  glm::quat _faced{0.0f, 0.0f, 0.0f, 0.0f};  // no rotation yet: the first frame turns all
  bool _added = false;
};

}  // namespace content
