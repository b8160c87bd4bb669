// The base of everything a canvas draws (images, raw images, texts): a colour tint, the
// raycast-target switch, and the quads it emits in its rectangle's local units.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/HierarchyStamp.h"
#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/PointInQuad.h"

namespace engine {

class Canvas;
class RectTransform;

/// Turns a graphic's local quads into screen-pixel quads for the renderer.
class QuadSink {
 public:
  /// `canvas` must be the root canvas the graphic is drawn by.
  QuadSink(DrawList2D& out, const Canvas& canvas, const glm::mat4& localToWorld, float alpha)
      : _out(out), _canvas(canvas), _localToWorld(localToWorld), _alpha(alpha) {}
  /// Corners bottom-left, bottom-right, top-right, top-left (local units) and their uvs.
  /// Fully transparent quads and quads behind the camera are dropped.
  void Add(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color, const Image2D* image);
  /// An axis-aligned local rectangle with the uv rectangle (min, max).
  void AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
               const Image2D* image);
  /// A sliced picture's nine pieces between the cuts `xs` and `ys` (local units, ascending)
  /// with the uv cuts `us` and `vs`: the sixteen grid points are placed once, and pieces
  /// without area are left out.
  void AddGrid(const float (&xs)[4], const float (&ys)[4], const float (&us)[4], const float (&vs)[4], glm::vec4 color,
               const Image2D* image);
  /// Screen pixels per local unit along x (for picking a glyph size).
  float pixelsPerUnit() const;

 private:
  DrawList2D& _out;
  const Canvas& _canvas;
  const glm::mat4& _localToWorld;
  float _alpha;
};

class Graphic : public Behaviour {
 public:
  Graphic() : Behaviour(UiRole::Graphic) {}
  glm::vec4 color() const { return _color; }
  void SetColor(glm::vec4 c) { _color = c; }
  /// Whether the pointer can hit this graphic (it still draws either way).
  bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool v) {
    _raycastTarget = v;
    HierarchyStamp::Touch();  // the UI walk keeps it
  }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  /// Appends this graphic's quads (nothing when it has nothing to show).
  virtual void Populate(QuadSink& sink) const = 0;
  /// Whether a screen pixel falls on this graphic (its rectangle's screen quad); `root` is
  /// the root canvas it is drawn by.
  virtual bool Raycast(glm::vec2 screen, const Canvas& root) const;

  void Awake() override;

 private:
  glm::vec4 _color{1.0f};
  bool _raycastTarget = true;
};

/// Screen pixels per local unit along x of a graphic at `localToWorld` drawn by the root
/// canvas `root` (1 when the point is off screen): what picks a text's glyph size.
float PixelsPerUnit(const Canvas& root, const glm::mat4& localToWorld);


}  // namespace engine
