// The transform of UI objects: a rectangle placed inside its parent's rectangle by anchors,
// a pivot, an anchored position and a size delta (all in canvas units).
//
// The anchored position is not stored: it is the local position minus the anchor reference
// point, so code that moves a UI object through the plain Transform API (SetPosition) and
// code that sets the anchored position agree. When a rectangle changes size, its children
// keep their anchored positions and stretch with their anchors.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Transform {
 public:
  RectTransform() : Transform(UiRole::RectTransform) {}
  /// `t` as a RectTransform, or null (a tag read: layout and drawing ask for every rectangle).
  static const RectTransform* Of(const Transform* t) {
    return t && t->uiRole() == UiRole::RectTransform ? static_cast<const RectTransform*>(t) : nullptr;
  }
  static RectTransform* Of(Transform* t) {
    return t && t->uiRole() == UiRole::RectTransform ? static_cast<RectTransform*>(t) : nullptr;
  }
  enum class Axis { Horizontal = 0, Vertical = 1 };

  glm::vec2 anchorMin() const { return _anchorMin; }
  glm::vec2 anchorMax() const { return _anchorMax; }
  glm::vec2 pivot() const { return _pivot; }
  glm::vec2 sizeDelta() const { return _sizeDelta; }
  /// Offset of the pivot from the anchor reference point (the anchors' point that the
  /// pivot maps to), in the parent's units.
  glm::vec2 anchoredPosition() const;
  /// The lower-left corner relative to the lower-left anchor.
  glm::vec2 offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }
  /// The upper-right corner relative to the upper-right anchor.
  glm::vec2 offsetMax() const { return anchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot); }

  /// Each setter keeps the anchored position (as common UI toolkits do).
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);
  /// Makes the rectangle `size` units along `axis` whatever the anchors' spread.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Fills the parent: anchors 0..1, no offsets.
  void SetStretch();

  /// The rectangle in local units, relative to the pivot: position = -pivot * size.
  Rect rect() const;
  /// The parent's rectangle, when the parent is a RectTransform.
  std::optional<Rect> parentRect() const;

  /// Corners in local / world space, in the order bottom-left, top-left, top-right,
  /// bottom-right. In a screen-space canvas world space is screen pixels.
  void GetLocalCorners(glm::vec3 (&out)[4]) const;
  void GetWorldCorners(glm::vec3 (&out)[4]) const;
  /// Whether the quad of the world corners' x and y (an overlay canvas's screen pixels)
  /// holds `p`, edges included: PointInQuad on them, all in registers.
  bool WorldQuadContains(glm::vec2 p) const;
  /// Corners in screen pixels (y up), same order. False without a canvas, or when a
  /// world-space canvas has no projection or the rectangle is behind the camera.
  bool GetScreenCorners(glm::vec2 (&out)[4]) const;
  /// The point of this rectangle's plane under a screen pixel, in local units. Only for
  /// screen-space canvases; false otherwise.
  bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2* local) const;

  /// The nearest Canvas on this object or above (inactive ones too), or null.
  Canvas* canvas() const;

 private:
  glm::vec2 AnchorReference(const Rect& parent) const;
  Rect RectIn(const std::optional<Rect>& parent) const;
  glm::vec2 AnchoredIn(const std::optional<Rect>& parent) const;
  void PlaceIn(const std::optional<Rect>& parent, glm::vec2 anchored);
  void ChildrenFollow(const Rect& before, const Rect& after);
  void FollowParent(const Rect& before, const Rect& after);
  template <class F>
  void Edit(F&& change);

  // rect() as of the layout and hierarchy stamps: drawing asks for every rectangle, and each
  // answer walks up to the canvas.
  static inline uint64_t _layoutVersion = 1;  // moves with every size, anchor or pivot edit
  mutable Rect _rectCache{};
  mutable uint64_t _rectLayout = 0, _rectHierarchy = 0;

  glm::vec2 _anchorMin{0.5f};
  glm::vec2 _anchorMax{0.5f};
  glm::vec2 _pivot{0.5f};
  glm::vec2 _sizeDelta{100.0f};
};

}  // namespace engine
