// What the two text classes share: the string, size, colour, alignment and wrapping, laid
// out with the default font and drawn from its glyph atlas for the size on screen.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class TextGraphic : public Graphic {
 public:
  const std::string& text() const { return _text; }
  /// UTF-8; "\n" starts a new line.
  void SetText(std::string text) { _text = std::move(text); }
  /// The em size in canvas units.
  float fontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size > 0.0f ? size : 0.0f; }
  TextAnchor alignment() const { return _alignment; }
  void SetAlignment(TextAnchor a) { _alignment = a; }
  /// Break lines at blanks to fit the rectangle's width (on by default).
  bool wordWrap() const { return _wrap; }
  void SetWordWrap(bool v) { _wrap = v; }
  float lineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float v) { _lineSpacing = v; }
  /// Null: the default font. Not owned.
  void SetFont(Font* font) { _font = font; }
  Font* font() const;

  /// The size the text is drawn at (the font size, or the auto-size result).
  virtual float renderedFontSize() const { return _fontSize; }
  /// The layout as drawn on the current screen (glyph boxes in local units).
  const TextLayoutResult& GetLayout() const;
  /// Width and height of the text unwrapped, at the rendered size.
  float preferredWidth() const;
  float preferredHeight() const;

  void Populate(QuadSink& sink) const override;

 private:
  /// Screen pixels per local unit as the canvas draws this text (as QuadSink measures it).
  float DrawnPixelsPerUnit() const;
  const TextLayoutResult& LayoutFor(float pixelsPerUnit) const;

  std::string _text;
  float _fontSize = 14.0f;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _wrap = true;
  float _lineSpacing = 1.0f;
  Font* _font = nullptr;

  // The layout as of these settings and `_cacheText` (kept apart so that a frame whose
  // text has not changed compares it without copying it).
  struct CacheKey {
    float size;
    TextAnchor alignment;
    bool wrap;
    float lineSpacing;
    Rect rect;
    int bucket;
    const Font* font;
    bool operator==(const CacheKey&) const = default;
  };
  mutable CacheKey _cacheKey{};
  mutable std::string _cacheText;
  mutable TextLayoutResult _cache;
  mutable bool _cacheValid = false;
};

}  // namespace engine
