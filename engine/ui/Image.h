// A sprite drawn over its rectangle, whole (simple), partly (filled: a bar or a dial) or in
// nine pieces (sliced: rounded corners that keep their size on a panel of any size).
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled, Sliced };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// Where the fill starts. Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1.
  /// Radial360: Bottom 0, Right 1, Top 2, Left 3.
  enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
  enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

  /// Empty: a plain rectangle in the tint colour.
  const Sprite& sprite() const { return _sprite; }
  void SetSprite(Sprite s) { _sprite = s; }
  void SetSprite(const Image2D* texture) { _sprite = Sprite{texture, {}}; }

  Type type() const { return _type; }
  void SetType(Type t) { _type = t; }
  FillMethod fillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod m) { _fillMethod = m; }
  int fillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin; }
  /// Radial fills sweep clockwise (default) or anticlockwise from the origin.
  bool fillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool v) { _fillClockwise = v; }
  /// Sliced: local units per texture pixel of the sprite's border and outset (1 by
  /// default). Where the rectangle is smaller than the two borders, they shrink together.
  float sliceScale() const { return _sliceScale; }
  void SetSliceScale(float unitsPerPixel) { _sliceScale = unitsPerPixel > 0.0f ? unitsPerPixel : 1.0f; }
  /// 0 empty .. 1 full; values outside are stored as the nearest end.
  float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);

  void Populate(QuadSink& sink) const override;

 private:
  void PopulateSliced(QuadSink& sink, glm::vec2 min, glm::vec2 max) const;
  void PopulateRadial(QuadSink& sink, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax) const;

  Sprite _sprite;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Horizontal;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
  float _fillAmount = 1.0f;
  float _sliceScale = 1.0f;
};

}  // namespace engine
