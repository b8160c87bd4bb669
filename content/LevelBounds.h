// Marks a level object with the size of its arena, for the camera to frame it, and the
// cells of its inner wall blocks, for the bot to plan around.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace content {

class LevelBounds : public engine::Behaviour {
 public:
  glm::vec2 halfExtent{10.0f};  ///< world units along x and z from the centre
  std::vector<glm::ivec2> wallCells;  ///< cells (from the lower-left corner) taken by wall blocks
};

}  // namespace content
