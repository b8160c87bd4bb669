// Keeps the arena in view: a rig above and behind the arena, looking down at it, placed
// once the level (and so its size) is known. The camera itself is a child, free to shake.
#pragma once

#include "engine/core/Component.h"

namespace content {

class ArenaCamera : public engine::Behaviour {
 public:
  float pitchDegrees = 58.0f;     ///< how steeply the camera looks down
  float verticalFovDegrees = 50.0f;
  float margin = 1.12f;           ///< room left around the arena

  void Update() override;

 private:
  const void* _framed = nullptr;  // the level object last framed
};

}  // namespace content
