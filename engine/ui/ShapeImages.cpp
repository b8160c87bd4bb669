#include "engine/ui/ShapeImages.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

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

namespace {
// Signed distance from p to a rounded rectangle (centre c, half extent h, corner r): negative inside.
float RoundedRectDistance(glm::vec2 p, glm::vec2 c, glm::vec2 h, float r) {
  const glm::vec2 q = glm::abs(p - c) - (h - glm::vec2(r));
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SmoothStep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

constexpr int kPanelSize = 128;
constexpr float kPanelMargin = 20.0f;    // room for the shadow
constexpr float kSlice = kPanelMargin + ShapeImages::kPanelRadius + 4.0f;  // the fixed edges
}  // namespace

Image2D ShapeImages::MakeRoundedPanel(int size, float radius, float margin, bool shadow) {
  size = std::max(size, 8);
  Image2D img(size, size, 0xffffff00u);
  const float s = static_cast<float>(size);
  const glm::vec2 centre(0.5f * s), half(0.5f * s - margin);
  const float bodyLow = margin, bodyHigh = s - margin;
  // The gradient runs between the two fixed bands, so it spans a panel's stretched middle.
  const float fixedBand = std::min(radius + 4.0f, 0.5f * (bodyHigh - bodyLow));
  std::vector<uint8_t>& px = img.MutablePixels();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float d = RoundedRectDistance(p, centre, half, radius);
      const float body = std::clamp(0.5f - d, 0.0f, 1.0f);
      // Light: 0.94 along the top band, 0.8 along the bottom band, a ramp between.
      const float t = SmoothStep(bodyLow + fixedBand, bodyHigh - fixedBand, p.y);
      float lum = 0.8f + 0.14f * t;
      const float fromTop = bodyHigh - p.y, fromBottom = p.y - bodyLow;
      lum = std::max(lum, 1.0f - 0.1f * SmoothStep(3.0f, 6.0f, fromTop));  // the rim under the top edge
      lum *= 1.0f - 0.3f * (1.0f - SmoothStep(5.0f, 7.0f, fromBottom));  // the lip
      lum = lum + (0.45f - lum) * (1.0f - SmoothStep(1.5f, 3.0f, -d));      // the outline
      // The shadow: the body's shape a little lower, blurred, under the body.
      const float ds = RoundedRectDistance(p, centre - glm::vec2(0.0f, margin * 0.3f), half, radius);
      const float shade = shadow ? 0.45f * (1.0f - SmoothStep(-0.4f * margin, 0.6f * margin, ds)) : 0.0f;
      const float a = body + shade * (1.0f - body);
      const float rgb = a > 0.0f ? lum * body / a : 1.0f;
      uint8_t* out = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      out[0] = out[1] = out[2] = static_cast<uint8_t>(std::lround(std::clamp(rgb, 0.0f, 1.0f) * 255.0f));
      out[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
  }
  img.name = shadow ? "panel" : "plate";
  return img;
}

Sprite ShapeImages::Panel() {
  static const Image2D panel = MakeRoundedPanel(kPanelSize, kPanelRadius, kPanelMargin, true);
  Sprite s{&panel, {}};
  s.border = glm::vec4(kSlice);
  s.outset = glm::vec4(kPanelMargin);
  return s;
}

Sprite ShapeImages::Plate() {
  constexpr float kSize = 2.0f * (kPanelRadius + 4.0f) + 8.0f;
  static const Image2D plate = MakeRoundedPanel(static_cast<int>(kSize), kPanelRadius, 0.0f, false);
  Sprite s{&plate, {}};
  s.border = glm::vec4(kPanelRadius + 4.0f);
  return s;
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
