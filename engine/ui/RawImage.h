// A texture drawn over its rectangle through a uv rectangle (tiling, scrolling, render targets).
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  /// Null: a plain rectangle in the tint colour. Not owned.
  const Image2D* texture() const { return _texture; }
  void SetTexture(const Image2D* t) { _texture = t; }
  /// x, y, width, height in uv units; (0, 0, 1, 1) shows the texture once.
  glm::vec4 uvRect() const { return _uvRect; }
  void SetUvRect(glm::vec4 r) { _uvRect = r; }

  void Populate(QuadSink& sink) const override;

 private:
  const Image2D* _texture = nullptr;
  glm::vec4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
