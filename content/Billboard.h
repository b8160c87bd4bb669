// Turns its object to face the main camera every frame (tile level labels).
#pragma once

#include "engine/core/Component.h"

namespace content {

class Billboard : public engine::Behaviour {
 public:
  void LateUpdate() override;
};

}  // namespace content
