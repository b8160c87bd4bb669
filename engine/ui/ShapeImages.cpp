#include "engine/ui/ShapeImages.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Coverage of the band [inner, outer] of radii at the centre distance d, with a one-pixel
// linear edge on both sides.
float BandCoverage(float d, float inner, float outer) {
  const float outside = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);
  const float inside = inner <= 0.0f ? 1.0f : std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
  return outside * inside;
}

Image2D MakeBand(int size, float innerRadius, const char* name) {
  size = std::max(size, 2);
  Image2D img(size, size, 0xffffff00u);
  const float c = 0.5f * static_cast<float>(size), outer = c - 0.5f;
  std::vector<uint8_t>& px = img.MutablePixels();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
      const float a = BandCoverage(d, innerRadius, outer);
      px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<uint8_t>(std::lround(a * 255.0f));
    }
  }
  img.name = name;
  return img;
}
}  // namespace

Image2D ShapeImages::MakeDisc(int size) { return MakeBand(size, 0.0f, "disc"); }

Image2D ShapeImages::MakeRing(int size, float thickness) {
  const float outer = 0.5f * static_cast<float>(std::max(size, 2)) - 0.5f;
  return MakeBand(size, std::max(0.0f, outer - thickness), "ring");
}

const Image2D& ShapeImages::Disc() {
  static const Image2D disc = MakeDisc(128);
  return disc;
}

const Image2D& ShapeImages::Ring() {
  static const Image2D ring = MakeRing(256, 12.0f);
  return ring;
}

}  // namespace engine
