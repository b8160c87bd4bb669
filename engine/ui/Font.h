// A TrueType font (stb_truetype) with glyph atlases in size buckets: every text drawn near
// one pixel size shares one atlas picture (white glyphs, coverage in alpha), filled on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image2D.h"

namespace engine {

class Font {
 public:
  /// A glyph's picture in one bucket's atlas.
  struct Glyph {
    glm::ivec4 atlasRect{0};  ///< x, y, width, height in atlas pixels (rows bottom-up); empty for blanks
    glm::vec2 boxMin{0.0f};   ///< picture corners relative to the pen on the baseline, bucket pixels, y up
    glm::vec2 boxMax{0.0f};
  };

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The game's font, DejaVu Sans, found on first use ($TL_FONT, then the usual font
  /// folders). Null, with one message on stderr, when it is missing or unreadable.
  static Font* Default();
  /// Loads a TrueType file; null with `error` set when it cannot be read or parsed.
  static std::unique_ptr<Font> LoadFile(const std::string& path, std::string* error);

  /// Vertical metrics for a font size (em size in canvas units); descent is negative.
  float Ascent(float size) const;
  float Descent(float size) const;
  float LineHeight(float size) const;
  /// Horizontal advance of a code point, and the kerning between two, at `size`.
  float Advance(uint32_t codepoint, float size) const;
  float Kerning(uint32_t left, uint32_t right, float size) const;
  bool HasGlyph(uint32_t codepoint) const;

  /// The atlas bucket (a pixel size) for text drawn `pixelSize` pixels high per em.
  static int BucketFor(float pixelSize);
  /// The glyph in a bucket's atlas, drawn into it on first use.
  const Glyph& GetGlyph(uint32_t codepoint, int bucket);
  /// The atlas of a bucket (made empty on first use).
  const Image2D& Atlas(int bucket);

 private:
  Font();
  struct Bucket;
  Bucket& GetBucket(int px);
  float EmScale(float size) const;

  std::vector<unsigned char> _data;
  struct Info;
  std::unique_ptr<Info> _info;
  int _ascent = 0, _descent = 0, _lineGap = 0;  // font units
  mutable std::unordered_map<uint32_t, int> _advances;
  std::unordered_map<int, std::unique_ptr<Bucket>> _buckets;
};

}  // namespace engine
