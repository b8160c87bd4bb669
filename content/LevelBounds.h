// Marks a level object with the size of its arena, for the camera to frame it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace content {

class LevelBounds : public engine::Behaviour {
 public:
  glm::vec2 halfExtent{10.0f};  ///< world units along x and z from the centre
};

}  // namespace content
