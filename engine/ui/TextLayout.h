// Lays UTF-8 text out in a rectangle: line feeds, word wrap, alignment, glyph boxes. Shared
// by both text classes; it knows nothing of components.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Font.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct TextLayoutSettings {
  float fontSize = 14.0f;        ///< em size, canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;              ///< break lines at spaces to fit the rectangle's width
  float lineSpacing = 1.0f;      ///< multiple of the font's line height
  int bucket = 32;               ///< atlas pixel size the glyphs come from
};

struct LaidGlyph {
  glm::vec2 min, max;   ///< local units
  glm::ivec4 atlasRect;  ///< atlas pixels: x, y, width, height
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;  ///< one per visible glyph, in text order
  int lineCount = 0;
  float width = 0.0f;   ///< the widest line
  float height = 0.0f;  ///< all lines
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

/// Lays `text` out in `rect`. `glyphs` false measures only (no atlas work).
TextLayoutResult LayOutText(Font& font, std::string_view text, const Rect& rect, const TextLayoutSettings& s,
                            bool glyphs = true);

}  // namespace engine
