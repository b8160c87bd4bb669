// An axis-aligned rectangle in canvas units: the min corner and the size.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Rect {
  glm::vec2 position{0.0f};  ///< the min (bottom-left) corner
  glm::vec2 size{0.0f};

  float x() const { return position.x; }
  float y() const { return position.y; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  glm::vec2 min() const { return position; }
  glm::vec2 max() const { return position + size; }
  glm::vec2 center() const { return position + 0.5f * size; }
  /// Inclusive of the edges.
  bool Contains(glm::vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x <= position.x + size.x && p.y <= position.y + size.y;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
