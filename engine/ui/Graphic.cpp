/*
 * Turns the local shapes that graphics emit into screen-pixel quads and tests the pointer against
 * a graphic's screen outline. Add and AddGrid apply the sink's alpha, place the points with the
 * local-to-world matrix and, unless the canvas is an overlay, project them through the root
 * canvas. The default Raycast projects its rectangle's corners through the same root, so hits line
 * up with what is drawn.
 */
#include "engine/ui/Graphic.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void QuadSink::Add(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color,
                   const Image2D* image) {
  color.a *= _alpha;
  if (color.a <= 0.0f) return;
  Quad2D q;
  // The corners lie in the local z = 0 plane: two columns and the origin make the point
  // (the same sums, in the same order, as the full matrix product, at a quarter the work).
  const glm::vec3 ax(_localToWorld[0]), ay(_localToWorld[1]), origin(_localToWorld[3]);
  // An overlay canvas's world space is the screen's pixels: nothing to project.
  const bool overlay = _canvas.renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 world = (ax * corners[i].x + ay * corners[i].y) + origin;
    if (overlay) {
      q.corners[i] = glm::vec2(world);
    } else if (!_canvas.ProjectAsRoot(world, &q.corners[i])) {
      // One corner that cannot be projected drops the whole quad; nothing has been appended yet.
      return;
    }
    q.uvs[i] = uvs[i];
  }
  q.color = color;
  q.image = image;
  _out.quads.push_back(q);
}

// Neighbouring pieces share their placed points, so their edges meet exactly, and 16 projections
// do the work of the 36 that nine separate quads would need.
void QuadSink::AddGrid(const float (&xs)[4], const float (&ys)[4], const float (&us)[4], const float (&vs)[4],
                       glm::vec4 color, const Image2D* image) {
  color.a *= _alpha;
  if (color.a <= 0.0f) return;
  const glm::vec3 ax(_localToWorld[0]), ay(_localToWorld[1]), origin(_localToWorld[3]);
  const bool overlay = _canvas.renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
  glm::vec2 points[4][4];  // [row][column]
  bool placed[4][4];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      const glm::vec3 world = (ax * xs[c] + ay * ys[r]) + origin;
      // The overlay branch stores the point and then yields true through the comma operator.
      placed[r][c] = overlay ? (points[r][c] = glm::vec2(world), true) : _canvas.ProjectAsRoot(world, &points[r][c]);
    }
  }
  for (int r = 0; r < 3; ++r) {
    // Cuts that coincide, as with a zero border, leave a row without height.
    if (ys[r + 1] - ys[r] <= 0.0f) continue;
    for (int c = 0; c < 3; ++c) {
      if (xs[c + 1] - xs[c] <= 0.0f) continue;
      // A point that failed to project removes only the pieces touching it; the others are still
      // drawn.
      if (!(placed[r][c] && placed[r][c + 1] && placed[r + 1][c + 1] && placed[r + 1][c])) continue;
      Quad2D& q = _out.quads.emplace_back();
      q.corners[0] = points[r][c];
      q.corners[1] = points[r][c + 1];
      q.corners[2] = points[r + 1][c + 1];
      q.corners[3] = points[r + 1][c];
      q.uvs[0] = {us[c], vs[r]};
      q.uvs[1] = {us[c + 1], vs[r]};
      q.uvs[2] = {us[c + 1], vs[r + 1]};
      q.uvs[3] = {us[c], vs[r + 1]};
      q.color = color;
      q.image = image;
    }
  }
}

void QuadSink::AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                       const Image2D* image) {
  const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  Add(corners, uvs, color, image);
}

float QuadSink::pixelsPerUnit() const { return PixelsPerUnit(_canvas, _localToWorld); }

// Measures the screen distance between local (0, 0) and (1, 0): on an overlay scaled by 0.5 the
// result is 0.5. If either point fails to project, 1 keeps the result usable as a scale.
float PixelsPerUnit(const Canvas& root, const glm::mat4& localToWorld) {
  glm::vec2 a, b;
  const glm::vec3 wa(localToWorld * glm::vec4(0, 0, 0, 1));
  const glm::vec3 wb(localToWorld * glm::vec4(1, 0, 0, 1));
  if (!root.ProjectAsRoot(wa, &a) || !root.ProjectAsRoot(wb, &b)) return 1.0f;
  return glm::length(b - a);
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(transform()); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

bool Graphic::Raycast(glm::vec2 screen, const Canvas& root) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  // An overlay canvas's world space is the screen's pixels.
  if (root.renderMode() == Canvas::RenderMode::ScreenSpaceOverlay) return rt->WorldQuadContains(screen);
  glm::vec3 world[4];
  rt->GetWorldCorners(world);
  glm::vec2 corners[4];
  for (int i = 0; i < 4; ++i) {
    // All four corners must project, so a rectangle partly behind the camera cannot be hit.
    if (!root.ProjectAsRoot(world[i], &corners[i])) return false;
  }
  return PointInQuad(screen, corners);
}

// Only warns: the graphic stays in place, and Raycast returns false while the rectangle is absent.
void Graphic::Awake() {
  if (!rectTransform()) {
    std::fprintf(stderr, "ui: graphic on '%s' needs a RectTransform (GameObject::CreateWith<RectTransform>)\n",
                 gameObject()->name().c_str());
  }
}

}  // namespace engine
