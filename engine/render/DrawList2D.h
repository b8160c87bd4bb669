// What the canvas UI hands the renderer each frame: textured, tinted quads in screen pixels
// (y up), drawn in list order over the 3D scene.
#pragma once

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image2D.h"

namespace engine {

struct Quad2D {
  glm::vec2 corners[4];  ///< bottom-left, bottom-right, top-right, top-left; pixels, y up
  glm::vec2 uvs[4];      ///< texture coordinates of the same corners
  glm::vec4 color{1.0f};  ///< tint times the canvas-group alpha, straight (not premultiplied)
  const Image2D* image = nullptr;  ///< null: plain colour
};

struct DrawList2D {
  std::vector<Quad2D> quads;
  void Clear() { quads.clear(); }
};

/// Anything that draws over the scene (the canvases); the renderer asks every registered
/// source in order of `overlayOrder` once per rendered frame.
class OverlaySource {
 public:
  virtual ~OverlaySource() { Unregister(this); }
  virtual void CollectOverlay(DrawList2D& out, glm::ivec2 screenPixels) = 0;
  virtual int overlayOrder() const { return 0; }

  static void Register(OverlaySource* s) {
    Unregister(s);
    Sources().push_back(s);
    std::stable_sort(Sources().begin(), Sources().end(),
                     [](const OverlaySource* a, const OverlaySource* b) { return a->overlayOrder() < b->overlayOrder(); });
  }
  static void Unregister(OverlaySource* s) { std::erase(Sources(), s); }
  static std::vector<OverlaySource*>& Sources() {
    static std::vector<OverlaySource*> sources;
    return sources;
  }
};

}  // namespace engine
