/*
 * Derives a rectangle from anchors, pivot and size delta, and holds anchored positions steady
 * while those change. AnchoredIn subtracts the anchor reference from the local position and
 * PlaceIn adds it back. Layout setters go through Edit, which re-places this rectangle and hands
 * its old and new rectangles down the children through FollowParent. The corner and hit-test
 * methods start from the cached rect().
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/HierarchyStamp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointInQuad.h"

namespace engine {

std::optional<Rect> RectTransform::parentRect() const {
  if (const RectTransform* p = Of(parent())) return p->rect();
  return std::nullopt;
}

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
  // The pivot picks a point between the anchors: with anchors 0 and 1, pivot 0.25 and a parent 400
  // wide starting at -200, x is -200 + 400 * 0.25 = -100.
  return parent.position + parent.size * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

Rect RectTransform::RectIn(const std::optional<Rect>& parent) const {
  // The size delta adds to the anchors' spread: a parent 400 wide, anchors 0.25 and 0.75 and a
  // delta of 20 give 220. Without a parent rectangle it is the whole size.
  const glm::vec2 size = parent ? parent->size * (_anchorMax - _anchorMin) + _sizeDelta : _sizeDelta;
  return Rect{-_pivot * size, size};
}

glm::vec2 RectTransform::AnchoredIn(const std::optional<Rect>& parent) const {
  const glm::vec2 local(localPosition());
  return parent ? local - AnchorReference(*parent) : local;
}

void RectTransform::PlaceIn(const std::optional<Rect>& parent, glm::vec2 anchored) {
  const glm::vec2 p = parent ? AnchorReference(*parent) + anchored : anchored;
  const glm::vec3 now = localPosition();
  if (now.x != p.x || now.y != p.y) SetLocalPosition(glm::vec3(p, now.z));
}

Rect RectTransform::rect() const {
  // The layout version is shared by all RectTransforms, so an edit to an ancestor also outdates
  // this cache. It starts at 1 and the cached stamp at 0, so the first call computes.
  if (_rectLayout == _layoutVersion && _rectHierarchy == HierarchyStamp::value()) return _rectCache;
  _rectCache = RectIn(parentRect());
  _rectLayout = _layoutVersion;
  _rectHierarchy = HierarchyStamp::value();
  return _rectCache;
}
glm::vec2 RectTransform::anchoredPosition() const { return AnchoredIn(parentRect()); }

template <class F>
void RectTransform::Edit(F&& change) {
  const std::optional<Rect> parent = parentRect();
  // Both old values must be taken before the change, because they derive from the very fields it
  // overwrites.
  const glm::vec2 anchored = AnchoredIn(parent);
  const Rect before = RectIn(parent);
  change();
  ++_layoutVersion;
  PlaceIn(parent, anchored);
  const Rect after = RectIn(parent);
  // A move alone needs no pass over the children, whose local positions are relative to this
  // pivot. A pivot edit does, since it shifts the rectangle's corner.
  if (after != before) ChildrenFollow(before, after);
}

void RectTransform::ChildrenFollow(const Rect& before, const Rect& after) {
  for (Transform* c : children()) {
    if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->FollowParent(before, after);
  }
}

void RectTransform::FollowParent(const Rect& before, const Rect& after) {
  // The parent already holds its new layout, so the old anchored position can be recovered only
  // from the rectangle passed in.
  const glm::vec2 anchored = AnchoredIn(before);
  const Rect mineBefore = RectIn(before);
  PlaceIn(after, anchored);
  const Rect mineAfter = RectIn(after);
  if (mineAfter != mineBefore) ChildrenFollow(mineBefore, mineAfter);
}

void RectTransform::SetAnchorMin(glm::vec2 v) { Edit([&] { _anchorMin = v; }); }
void RectTransform::SetAnchorMax(glm::vec2 v) { Edit([&] { _anchorMax = v; }); }
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  Edit([&] {
    _anchorMin = min;
    _anchorMax = max;
  });
}
void RectTransform::SetPivot(glm::vec2 v) { Edit([&] { _pivot = v; }); }
void RectTransform::SetSizeDelta(glm::vec2 v) { Edit([&] { _sizeDelta = v; }); }

void RectTransform::SetAnchoredPosition(glm::vec2 v) { PlaceIn(parentRect(), v); }

void RectTransform::SetOffsetMin(glm::vec2 v) {
  // Moves the lower-left corner only: the size and the pivot's place change together.
  const glm::vec2 delta = v - offsetMin();
  // The pivot moves by its share of the change so that the upper-right corner stays put: with
  // pivot 0.5 and delta 10, the position gains 5 while the size loses 10, half of it on that side.
  const glm::vec2 anchored = anchoredPosition() + delta * (glm::vec2(1.0f) - _pivot);
  SetSizeDelta(_sizeDelta - delta);
  SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  const glm::vec2 delta = v - offsetMax();
  // The mirror case: the position gains delta * pivot, which cancels the growth towards the lower
  // left.
  const glm::vec2 anchored = anchoredPosition() + delta * _pivot;
  SetSizeDelta(_sizeDelta + delta);
  SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const std::optional<Rect> parent = parentRect();
  const float spread = parent ? parent->size[i] * (_anchorMax[i] - _anchorMin[i]) : 0.0f;
  glm::vec2 delta = _sizeDelta;
  // With a spread of 200, asking for 250 stores a delta of 50.
  delta[i] = size - spread;
  SetSizeDelta(delta);
}

void RectTransform::SetStretch() {
  Edit([&] {
    _anchorMin = glm::vec2(0.0f);
    _anchorMax = glm::vec2(1.0f);
    _sizeDelta = glm::vec2(0.0f);
  });
  // Edit has kept the old anchored position, which would leave the stretched rectangle off its
  // parent.
  SetAnchoredPosition(glm::vec2(0.0f));
}

void RectTransform::GetLocalCorners(glm::vec3 (&out)[4]) const {
  const Rect r = rect();
  out[0] = glm::vec3(r.x(), r.y(), 0.0f);
  out[1] = glm::vec3(r.x(), r.y() + r.height(), 0.0f);
  out[2] = glm::vec3(r.x() + r.width(), r.y() + r.height(), 0.0f);
  out[3] = glm::vec3(r.x() + r.width(), r.y(), 0.0f);
}

void RectTransform::GetWorldCorners(glm::vec3 (&out)[4]) const {
  GetLocalCorners(out);
  // The corners lie in the local z = 0 plane: two columns and the origin make each point
  // (the full product's sums in its order, at a quarter the work; raycasts ask often).
  const glm::mat4& m = localToWorldMatrix();
  const glm::vec3 ax(m[0]), ay(m[1]), origin(m[3]);
  for (glm::vec3& c : out) c = (ax * c.x + ay * c.y) + origin;
}

bool RectTransform::WorldQuadContains(glm::vec2 p) const {
  // GetWorldCorners' sums for x and y, one float at a time: the compiler keeps them all in
  // registers (through arrays of vectors they went through memory, and stalled there).
  const Rect r = rect();
  const float x0 = r.position.x, y0 = r.position.y, x1 = x0 + r.size.x, y1 = y0 + r.size.y;
  const glm::mat4& m = localToWorldMatrix();
  const float axx = m[0].x, axy = m[0].y, ayx = m[1].x, ayy = m[1].y, ox = m[3].x, oy = m[3].y;
  auto corner = [&](float x, float y) {
    return glm::vec2((axx * x + ayx * y) + ox, (axy * x + ayy * y) + oy);
  };
  // The corners go round the quad in order, as PointInQuad joins neighbours into edges.
  const glm::vec2 corners[4] = {corner(x0, y0), corner(x0, y1), corner(x1, y1), corner(x1, y0)};
  return PointInQuad(p, corners);
}

bool RectTransform::GetScreenCorners(glm::vec2 (&out)[4]) const {
  const Canvas* c = canvas();
  if (!c) return false;
  glm::vec3 world[4];
  GetWorldCorners(world);
  for (int i = 0; i < 4; ++i) {
    // Earlier corners may already be written by then, so `out` counts only when the result is
    // true.
    if (!c->WorldToScreen(world[i], &out[i])) return false;
  }
  return true;
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2* local) const {
  const Canvas* c = canvas();
  // In overlay mode world space is screen pixels, so the inverse transform alone does the
  // conversion. On false, `local` is left untouched.
  if (!c || c->rootCanvas()->renderMode() != Canvas::RenderMode::ScreenSpaceOverlay) return false;
  const glm::vec3 p = InverseTransformPoint(glm::vec3(screen, 0.0f));
  if (local) *local = glm::vec2(p);
  return true;
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

}  // namespace engine
