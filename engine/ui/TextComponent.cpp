/*
 * Finds a label's auto size by bisecting between two bounds with measure-only layouts, and keeps
 * the answer while the text, rectangle, bounds, line spacing and wrapping stay the same.
 */
#include "engine/ui/TextComponent.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

TextComponent::TextComponent() { SetFontSize(36.0f); }

void TextComponent::SetFontSizeRange(float min, float max) {
  if (min > max) std::swap(min, max);
  _min = std::max(0.0f, min);
  _max = std::max(_min, max);
}

float TextComponent::renderedFontSize() const {
  if (!_autoSize) return fontSize();
  Font* f = font();
  const RectTransform* rt = rectTransform();
  if (!f || !rt) return fontSize();
  const Rect r = rt->rect();
  const AutoKey key{r, _min, _max, lineSpacing(), wordWrap()};
  if (_autoValid && key == _autoKey && _autoText == text()) return _autoResult;
  auto fits = [&](float size) {
    const TextLayoutResult m = LayOutText(*f, text(), r, {size, alignment(), wordWrap(), lineSpacing(), 32}, false);
    return m.width <= r.width() + 1e-3f && m.height <= r.height() + 1e-3f;
  };
  // Fitting shrinks monotonically with size closely enough for a bisection to a tenth.
  float lo = _min, hi = _max;
  if (fits(hi)) {
    lo = hi;
  } else {
    // Here hi is known not to fit, while lo is the minimum or a size that did. From 18 to 72 this
    // takes ten halvings, and returning lo stays on the fitting side.
    while (hi - lo > 0.1f) {
      const float mid = 0.5f * (lo + hi);
      (fits(mid) ? lo : hi) = mid;
    }
  }
  _autoKey = key;
  _autoText = text();
  _autoResult = lo;
  _autoValid = true;
  return lo;
}

}  // namespace engine
