#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Populate(QuadSink& sink) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  glm::vec2 uvMin, uvMax;
  _sprite.Uvs(&uvMin, &uvMax);
  glm::vec2 min = r.min(), max = r.max();
  if (_type == Type::Simple || (_type == Type::Sliced && !_sprite)) {
    sink.AddRect(min, max, uvMin, uvMax, color(), _sprite.texture);
    return;
  }
  if (_type == Type::Sliced) {
    PopulateSliced(sink, min, max);
    return;
  }
  const float f = _fillAmount;  // kept in 0..1 by SetFillAmount
  if (f <= 0.0f) return;
  if (_fillMethod == FillMethod::Radial360) {
    PopulateRadial(sink, min, max, uvMin, uvMax);
    return;
  }
  // A bar: cut the rectangle (and its uvs) at the fill amount from the origin's side.
  const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
  const bool fromMax = _fillOrigin == 1;
  const float cut = fromMax ? max[axis] - f * (max[axis] - min[axis]) : min[axis] + f * (max[axis] - min[axis]);
  const float uvCut = fromMax ? uvMax[axis] - f * (uvMax[axis] - uvMin[axis]) : uvMin[axis] + f * (uvMax[axis] - uvMin[axis]);
  if (fromMax) {
    min[axis] = cut;
    uvMin[axis] = uvCut;
  } else {
    max[axis] = cut;
    uvMax[axis] = uvCut;
  }
  sink.AddRect(min, max, uvMin, uvMax, color(), _sprite.texture);
}

void Image::PopulateSliced(QuadSink& sink, glm::vec2 min, glm::vec2 max) const {
  const glm::vec4 border = _sprite.border, outset = _sprite.outset;
  // Edges on screen in local units: left, bottom, right, top; shrunk together (corners stay
  // round) where the rectangle cannot hold the two borders' parts inside it.
  const glm::vec2 size = max - min;
  const float insideX = border.x - outset.x + border.z - outset.z, insideY = border.y - outset.y + border.w - outset.w;
  const float fitX = insideX > 0.0f ? size.x / (insideX * _sliceScale) : 1.0f;
  const float fitY = insideY > 0.0f ? size.y / (insideY * _sliceScale) : 1.0f;
  const float scale = _sliceScale * std::clamp(std::min(fitX, fitY), 0.0f, 1.0f);
  const glm::vec2 lo = min - glm::vec2(outset.x, outset.y) * scale;
  const glm::vec2 hi = max + glm::vec2(outset.z, outset.w) * scale;
  const float xs[4] = {lo.x, lo.x + border.x * scale, hi.x - border.z * scale, hi.x};
  const float ys[4] = {lo.y, lo.y + border.y * scale, hi.y - border.w * scale, hi.y};
  // The same cuts in texture pixels, then as uvs.
  glm::vec2 uvMin, uvMax;
  _sprite.Uvs(&uvMin, &uvMax);
  const glm::vec2 texels = glm::vec2(_sprite.texture->width(), _sprite.texture->height());
  const glm::vec2 us = glm::vec2(border.x, border.z) / texels.x, vs = glm::vec2(border.y, border.w) / texels.y;
  const float u[4] = {uvMin.x, uvMin.x + us.x, uvMax.x - us.y, uvMax.x};
  const float v[4] = {uvMin.y, uvMin.y + vs.x, uvMax.y - vs.y, uvMax.y};
  sink.AddGrid(xs, ys, u, v, color(), _sprite.texture);
}

namespace {
constexpr float kPi = 3.14159265358979f;

// The point where a ray from the centre at `angle` (radians, anticlockwise from +x, within
// one quadrant's range) leaves the unit square [-1, 1]^2.
glm::vec2 SquareHit(float angle) {
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  const float m = std::max(std::abs(d.x), std::abs(d.y));
  return d / m;
}
}  // namespace

void Image::PopulateRadial(QuadSink& sink, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax) const {
  // The sweep, as an anticlockwise interval of angles; angles are taken in the rectangle's
  // normalised square so that an eighth of the fill always reaches a corner.
  const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
  const float start = starts[std::clamp(_fillOrigin, 0, 3)];
  const float sweep = _fillAmount * 2.0f * kPi;
  const float lo = _fillClockwise ? start - sweep : start;
  const float hi = _fillClockwise ? start : start + sweep;
  const glm::vec2 centre = 0.5f * (min + max), half = 0.5f * (max - min);
  const glm::vec2 uvCentre = 0.5f * (uvMin + uvMax), uvHalf = 0.5f * (uvMax - uvMin);
  auto emit = [&](const glm::vec2 (&unit)[4]) {
    glm::vec2 corners[4], uvs[4];
    for (int i = 0; i < 4; ++i) {
      corners[i] = centre + unit[i] * half;
      uvs[i] = uvCentre + unit[i] * uvHalf;
    }
    sink.Add(corners, uvs, color(), _sprite.texture);
  };
  // Each quadrant's share of the sweep is one convex piece: centre, the two ray hits and,
  // when the sweep passes it, the quadrant's corner (a triangle repeats a point).
  for (int turn = -2; turn <= 1; ++turn) {
    for (int q = 0; q < 4; ++q) {
      const float q0 = q * 0.5f * kPi + turn * 2.0f * kPi, q1 = q0 + 0.5f * kPi;
      const float a0 = std::max(lo, q0), a1 = std::min(hi, q1);
      if (a1 - a0 <= 1e-6f) continue;
      const float cornerAngle = q0 + 0.25f * kPi;
      const glm::vec2 corner = SquareHit(cornerAngle);
      const glm::vec2 p0 = SquareHit(a0), p1 = SquareHit(a1);
      const bool hasCorner = a0 < cornerAngle && a1 > cornerAngle;
      const glm::vec2 piece[4] = {glm::vec2(0.0f), p0, hasCorner ? corner : p1, p1};
      emit(piece);
    }
  }
}

}  // namespace engine
