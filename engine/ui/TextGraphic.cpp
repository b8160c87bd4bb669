#include "engine/ui/TextGraphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

Font* TextGraphic::font() const { return _font ? _font : Font::Default(); }

float TextGraphic::PixelsPerUnit() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return 1.0f;
  glm::vec2 c[4];
  if (!rt->GetScreenCorners(c)) return 1.0f;
  const Rect r = rt->rect();
  // Along the rectangle's width; a collapsed rectangle falls back to the world scale.
  if (r.width() > 1e-4f) return glm::length(c[3] - c[0]) / r.width();
  return rt->lossyScale().x;
}

int TextGraphic::BucketForSize(float size, float pixelsPerUnit) const { return Font::BucketFor(size * pixelsPerUnit); }

const TextLayoutResult& TextGraphic::LayoutFor(float pixelsPerUnit) const {
  static const TextLayoutResult kEmpty;
  Font* f = font();
  const RectTransform* rt = rectTransform();
  if (!f || !rt) return kEmpty;
  const float size = renderedFontSize();
  CacheKey key{_text, size, _alignment, _wrap, _lineSpacing, rt->rect(), BucketForSize(size, pixelsPerUnit), f};
  if (!_cacheValid || !(key == _cacheKey)) {
    TextLayoutSettings s{size, _alignment, _wrap, _lineSpacing, key.bucket};
    _cache = LayOutText(*f, _text, key.rect, s);
    _cacheKey = std::move(key);
    _cacheValid = true;
  }
  return _cache;
}

const TextLayoutResult& TextGraphic::GetLayout() const { return LayoutFor(PixelsPerUnit()); }

float TextGraphic::preferredWidth() const {
  Font* f = font();
  if (!f) return 0.0f;
  return LayOutText(*f, _text, Rect{}, {renderedFontSize(), _alignment, false, _lineSpacing, 32}, false).width;
}

float TextGraphic::preferredHeight() const {
  Font* f = font();
  if (!f) return 0.0f;
  return LayOutText(*f, _text, Rect{}, {renderedFontSize(), _alignment, false, _lineSpacing, 32}, false).height;
}

void TextGraphic::Populate(QuadSink& sink) const {
  Font* f = font();
  if (!f || _text.empty()) return;
  const TextLayoutResult& layout = LayoutFor(sink.pixelsPerUnit());
  const Image2D& atlas = f->Atlas(_cacheKey.bucket);
  const glm::vec2 atlasSize(static_cast<float>(atlas.width()), static_cast<float>(atlas.height()));
  for (const LaidGlyph& g : layout.glyphs) {
    const glm::vec2 uvMin = glm::vec2(g.atlasRect.x, g.atlasRect.y) / atlasSize;
    const glm::vec2 uvMax = glm::vec2(g.atlasRect.x + g.atlasRect.z, g.atlasRect.y + g.atlasRect.w) / atlasSize;
    sink.AddRect(g.min, g.max, uvMin, uvMax, color(), &atlas);
  }
}

}  // namespace engine
