/*
 * Loads TrueType data through stb_truetype, answers text metrics and rasterises glyphs on demand
 * into one atlas per pixel-size bucket. LoadFile checks the bytes and keeps them in the Font,
 * because the stb font info points into them for as long as it is used. Vertical metrics and
 * advances are stored in font units and scaled on each call by EmScale, while glyph boxes and
 * atlas rectangles are in bucket pixels. GetGlyph draws a glyph the first time a bucket is asked
 * for it and returns the cached entry afterwards.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#if __has_include(<stb_truetype.h>)
#include <stb_truetype.h>
#else
#include <stb/stb_truetype.h>
#endif

namespace engine {

namespace {
// Must stay ascending: BucketFor returns the first entry that is large enough.
constexpr int kBuckets[] = {12, 16, 24, 32, 48, 64, 96, 128};
constexpr int kAtlasWidth = 512;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPadding = 1;  // empty pixels between glyphs, so linear filtering never bleeds

// TrueType numbers are big-endian. The caller must make sure that four bytes exist from `at`.
uint32_t ReadU32(const std::vector<unsigned char>& d, size_t at) {
  return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
}

// stb_truetype trusts its input, so the table directory is checked against the file size
// first: a truncated or foreign file must not make it read past the end.
bool LooksLikeTrueType(const std::vector<unsigned char>& d) {
  if (d.size() < 12) return false;
  const uint32_t tag = ReadU32(d, 0);
  if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */) return false;
  // The 12-byte header is followed by 16-byte table records, so 10 tables need at least 172 bytes.
  const size_t tables = (size_t{d[4]} << 8) | d[5];
  if (tables == 0 || 12 + tables * 16 > d.size()) return false;
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = 12 + i * 16;
    // Held in 64 bits so that a huge offset plus length cannot wrap round and pass the size check.
    const uint64_t offset = ReadU32(d, record + 8), length = ReadU32(d, record + 12);
    if (offset + length > d.size()) return false;
  }
  return true;
}
}  // namespace

struct Font::Info {
  stbtt_fontinfo info;
};

// Shelves fill left to right and stack upwards: shelfX and shelfY mark the next free spot,
// shelfHeight the tallest glyph in the current row.
struct Font::Bucket {
  int px = 0;
  float scale = 0.0f;  // font units -> bucket pixels
  Image2D atlas;
  std::unordered_map<uint32_t, Glyph> glyphs;
  int shelfX = kPadding, shelfY = kPadding, shelfHeight = 0;
  bool warnedFull = false;
};

Font::Font() : _info(std::make_unique<Info>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open font file '" + path + "'";
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  // Must not change after stbtt_InitFont, which stores a pointer to these bytes rather than a
  // copy.
  font->_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const unsigned char* bytes = font->_data.data();
  const int offset = LooksLikeTrueType(font->_data) ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&font->_info->info, bytes, offset)) {
    if (error) *error = "'" + path + "' is not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->_info->info, &font->_ascent, &font->_descent, &font->_lineGap);
  // Descent is negative below the baseline, so ascent 1900 and descent -500 give a height of 2400.
  if (font->_ascent - font->_descent <= 0) {
    if (error) *error = "'" + path + "' has no usable vertical metrics";
    return nullptr;
  }
  return font;
}

Font* Font::Default() {
  static std::unique_ptr<Font> font;
  static bool tried = false;
  if (tried) return font.get();
  // Set before the search, so a failure is remembered too: later calls return null without
  // searching or printing again.
  tried = true;
  std::vector<std::string> paths;
  if (const char* env = std::getenv("TL_FONT"); env && *env) paths.emplace_back(env);
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                        "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/local/share/fonts/DejaVuSans.ttf"}) {
    paths.emplace_back(p);
  }
  std::string tried_paths, error;
  for (const std::string& p : paths) {
    // Only a path that cannot be opened moves the search on; the first file that opens settles the
    // result, even if it fails to parse.
    if (!std::ifstream(p)) {
      tried_paths += (tried_paths.empty() ? "" : ", ") + p;
      continue;
    }
    font = LoadFile(p, &error);
    if (font) return font.get();
    std::fprintf(stderr, "ui: %s\n", error.c_str());
    return nullptr;
  }
  std::fprintf(stderr,
               "ui: the font DejaVuSans.ttf was not found (looked in %s); install the fonts-dejavu-core "
               "package or set TL_FONT to a .ttf file. Texts are not drawn.\n",
               tried_paths.c_str());
  return nullptr;
}

float Font::EmScale(float size) const { return stbtt_ScaleForMappingEmToPixels(&_info->info, size); }
float Font::Ascent(float size) const { return static_cast<float>(_ascent) * EmScale(size); }
float Font::Descent(float size) const { return static_cast<float>(_descent) * EmScale(size); }
float Font::LineHeight(float size) const { return static_cast<float>(_ascent - _descent + _lineGap) * EmScale(size); }

float Font::Advance(uint32_t codepoint, float size) const {
  // Cached in font units, so one entry per code point serves every size.
  auto it = _advances.find(codepoint);
  if (it == _advances.end()) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&_info->info, static_cast<int>(codepoint), &advance, &bearing);
    it = _advances.emplace(codepoint, advance).first;
  }
  return static_cast<float>(it->second) * EmScale(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&_info->info, static_cast<int>(left), static_cast<int>(right))) *
         EmScale(size);
}

bool Font::HasGlyph(uint32_t codepoint) const {
  // Glyph index 0 is the font's "missing glyph" entry.
  return stbtt_FindGlyphIndex(&_info->info, static_cast<int>(codepoint)) != 0;
}

// Rounds up, so 20 gives 24 and glyphs are shrunk rather than enlarged; sizes above 128 stay at
// 128.
int Font::BucketFor(float pixelSize) {
  for (int b : kBuckets) {
    if (pixelSize <= static_cast<float>(b)) return b;
  }
  return kBuckets[std::size(kBuckets) - 1];
}

Font::Bucket& Font::GetBucket(int px) {
  // Buckets are held by pointer, so a returned Bucket& survives a rehash of the map.
  auto& slot = _buckets[px];
  if (!slot) {
    slot = std::make_unique<Bucket>();
    slot->px = px;
    slot->scale = EmScale(static_cast<float>(px));
    slot->atlas.Resize(kAtlasWidth, std::max(64, px * 4), 0xffffff00u);  // white, clear
    slot->atlas.name = "glyphs " + std::to_string(px) + "px";
  }
  return *slot;
}

const Image2D& Font::Atlas(int bucket) { return GetBucket(bucket).atlas; }

const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int bucketPx) {
  Bucket& b = GetBucket(bucketPx);
  if (auto it = b.glyphs.find(codepoint); it != b.glyphs.end()) return it->second;
  Glyph g;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&_info->info, static_cast<int>(codepoint), b.scale, b.scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  // stb boxes run y down, so the two y values swap and change sign: y0 = -9 and y1 = 2 become
  // boxMin.y = -2 and boxMax.y = 9.
  g.boxMin = glm::vec2(static_cast<float>(x0), static_cast<float>(-y1));
  g.boxMax = glm::vec2(static_cast<float>(x1), static_cast<float>(-y0));
  // Blanks such as the space have an empty box; they skip the drawing but are still cached, with
  // an empty atlasRect.
  if (w > 0 && h > 0 && w + 2 * kPadding <= kAtlasWidth) {
    // Shelf packing: a new shelf when the row is full, a taller atlas when the top is reached.
    if (b.shelfX + w + kPadding > kAtlasWidth) {
      // With shelfX at 500, a glyph 20 wide would need 521 of the 512 columns, so it starts a new
      // row above the tallest glyph of this one.
      b.shelfX = kPadding;
      b.shelfY += b.shelfHeight + kPadding;
      b.shelfHeight = 0;
    }
    while (b.shelfY + h + kPadding > b.atlas.height() && b.atlas.height() < kAtlasMaxHeight) {
      // The width never changes, so each old pixel keeps its index after the copy, and the pixel
      // rectangles of glyphs already cached stay right.
      std::vector<uint8_t> old = b.atlas.pixels();
      b.atlas.Resize(kAtlasWidth, b.atlas.height() * 2, 0xffffff00u);
      std::copy(old.begin(), old.end(), b.atlas.MutablePixels().begin());  // rows bottom-up: old rows stay put
    }
    if (b.shelfY + h + kPadding <= b.atlas.height()) {
      std::vector<unsigned char> bitmap(static_cast<size_t>(w) * static_cast<size_t>(h));
      stbtt_MakeCodepointBitmap(&_info->info, bitmap.data(), w, h, w, b.scale, b.scale, static_cast<int>(codepoint));
      std::vector<uint8_t>& px = b.atlas.MutablePixels();
      for (int row = 0; row < h; ++row) {
        const int y = b.shelfY + (h - 1 - row);  // bitmap rows run top-down, the atlas bottom-up
        for (int col = 0; col < w; ++col) {
          // Only the alpha byte takes the coverage; the colour bytes keep the white they were
          // filled with.
          px[(static_cast<size_t>(y) * kAtlasWidth + static_cast<size_t>(b.shelfX + col)) * 4 + 3] =
              bitmap[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)];
        }
      }
      g.atlasRect = glm::ivec4(b.shelfX, b.shelfY, w, h);
      b.shelfX += w + kPadding;
      b.shelfHeight = std::max(b.shelfHeight, h);
    } else if (!b.warnedFull) {
      std::fprintf(stderr, "ui: the %dpx glyph atlas is full; further glyphs are not drawn\n", bucketPx);
      b.warnedFull = true;
    }
  }
  // Stored even when the atlas had no room, so that glyph is not tried again. The reference
  // outlives later inserts, since unordered_map does not move its elements.
  return b.glyphs.emplace(codepoint, g).first->second;
}

}  // namespace engine
