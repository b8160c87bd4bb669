/*
 * Turns a label's string into textured quads. Populate gets glyph boxes from LayoutFor at the
 * sink's pixel scale and adds one quad per box from the font's atlas. LayoutFor keeps a single
 * layout and rebuilds it when its key or the text differs, while the preferred sizes measure
 * afresh on each call.
 */
#include "engine/ui/TextGraphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Font* TextGraphic::font() const { return _font ? _font : Font::Default(); }

float TextGraphic::DrawnPixelsPerUnit() const {
  const Canvas* c = canvas();
  return c ? PixelsPerUnit(*c->rootCanvas(), transform()->localToWorldMatrix()) : 1.0f;
}

const TextLayoutResult& TextGraphic::LayoutFor(float pixelsPerUnit) const {
  static const TextLayoutResult kEmpty;
  Font* f = font();
  const RectTransform* rt = rectTransform();
  if (!f || !rt) return kEmpty;
  const float size = renderedFontSize();
  // The bucket comes from the size in screen pixels, so a change of scale alone forces a new
  // layout just when it leads to another bucket.
  const CacheKey key{size, _alignment, _wrap, _lineSpacing, rt->rect(), Font::BucketFor(size * pixelsPerUnit), f};
  if (!_cacheValid || !(key == _cacheKey) || _cacheText != _text) {
    TextLayoutSettings s{size, _alignment, _wrap, _lineSpacing, key.bucket};
    _cache = LayOutText(*f, _text, key.rect, s);
    _cacheKey = key;
    _cacheText = _text;
    _cacheValid = true;
  }
  return _cache;
}

const TextLayoutResult& TextGraphic::GetLayout() const { return LayoutFor(DrawnPixelsPerUnit()); }

float TextGraphic::preferredWidth() const {
  Font* f = font();
  if (!f) return 0.0f;
  // With wrapping and glyphs both off, LayOutText reads neither the rectangle nor the bucket, so
  // the placeholders here do not affect the result.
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
  // LayoutFor has to run first, since it stores the bucket whose atlas the glyph rectangles refer
  // to.
  const Image2D& atlas = f->Atlas(_cacheKey.bucket);
  const glm::vec2 atlasSize(static_cast<float>(atlas.width()), static_cast<float>(atlas.height()));
  for (const LaidGlyph& g : layout.glyphs) {
    const glm::vec2 uvMin = glm::vec2(g.atlasRect.x, g.atlasRect.y) / atlasSize;
    const glm::vec2 uvMax = glm::vec2(g.atlasRect.x + g.atlasRect.z, g.atlasRect.y + g.atlasRect.w) / atlasSize;
    sink.AddRect(g.min, g.max, uvMin, uvMax, color(), &atlas);
  }
}

}  // namespace engine
