// A picture for an Image: a texture and the part of it to show.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/Image2D.h"

namespace engine {

struct Sprite {
  const Image2D* texture = nullptr;  ///< not owned; must outlive the images showing it
  glm::vec4 rect{0.0f};              ///< x, y, width, height in texture pixels; zero size: all of it
  /// For sliced images: the fixed edges of the shown part, in texture pixels (left, bottom,
  /// right, top); the corners keep their size and the rest stretches between them.
  glm::vec4 border{0.0f};
  /// For sliced images: how far the picture reaches past the rectangle it frames, in texture
  /// pixels (left, bottom, right, top): room for a drop shadow outside a panel's edge.
  glm::vec4 outset{0.0f};

  /// The uv rectangle (min, max) of the shown part.
  void Uvs(glm::vec2* uvMin, glm::vec2* uvMax) const {
    if (!texture || rect.z <= 0.0f || rect.w <= 0.0f || texture->width() <= 0 || texture->height() <= 0) {
      *uvMin = glm::vec2(0.0f);
      *uvMax = glm::vec2(1.0f);
      return;
    }
    const glm::vec2 size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    *uvMin = glm::vec2(rect.x, rect.y) / size;
    *uvMax = glm::vec2(rect.x + rect.z, rect.y + rect.w) / size;
  }
  explicit operator bool() const { return texture != nullptr; }
  bool operator==(const Sprite&) const = default;
};

}  // namespace engine
