/*
 * Turns UTF-8 text into positioned glyph boxes in two passes over the same code points. The first
 * replaces what the font cannot show, splits the text into lines and measures them, which is
 * enough for callers that want only the size. The second places each line by the alignment and
 * scales glyph boxes from atlas pixels to local units. Both passes apply the same advances and
 * kerning, so measured and drawn widths agree.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cstdint>

namespace engine {

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  constexpr uint32_t kReplacement = 0xFFFD;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // With E2 82 as the whole text, extra is 2 and 0 + 2 >= 2, so the two bytes give one
    // replacement and decoding ends.
    if (i + static_cast<size_t>(extra) >= text.size()) {  // cut short at the end
      out.push_back(kReplacement);
      break;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest value allowed for each sequence length rejects overlong forms: C0 80 decodes to
    // 0, below 0x80, so it is replaced, and the stray 80 is then replaced on its own.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;  // resynchronise on the next byte
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

namespace {
struct Line {
  size_t begin, end;  // code point range, without the break
  float width;        // without trailing blanks
};
}  // namespace

TextLayoutResult LayOutText(Font& font, std::string_view text, const Rect& rect, const TextLayoutSettings& s,
                            bool glyphs) {
  TextLayoutResult result;
  std::vector<uint32_t> cps = DecodeUtf8(text);
  std::erase(cps, uint32_t{'\r'});  // CR LF and lone CR: the LF (if any) breaks the line
  const uint32_t fallback = font.HasGlyph(0xFFFD) ? 0xFFFD : '?';
  for (uint32_t& c : cps) {
    if (c < 0x20 && c != '\n') c = ' ';  // tabs and other controls show as blanks
    else if (c != '\n' && !font.HasGlyph(c)) c = fallback;
  }
  const float size = s.fontSize;
  auto advance = [&](size_t i, size_t lineBegin) {
    float a = font.Advance(cps[i], size);
    // No kerning is applied at a line's start, because the preceding code point sits on another
    // line or is a break.
    if (i > lineBegin) a += font.Kerning(cps[i - 1], cps[i], size);
    return a;
  };
  auto widthOf = [&](size_t begin, size_t end) {
    while (end > begin && cps[end - 1] == ' ') --end;
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i) w += advance(i, begin);
    return w;
  };

  // Lines: split at line feeds, then (when wrapping) greedily at blanks; a word longer than
  // the width is cut where it overflows.
  std::vector<Line> lines;
  const bool wrap = s.wrap && rect.width() > 0.0f;
  size_t paraBegin = 0;
  // Running one step past the end closes the last paragraph, so empty text yields one empty line
  // and "a\n" yields two.
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i < cps.size() && cps[i] != '\n') continue;
    const size_t paraEnd = i;
    size_t begin = paraBegin;
    while (true) {
      float x = 0.0f;
      size_t lastBlank = SIZE_MAX, j = begin;
      bool broke = false;
      for (; j < paraEnd; ++j) {
        const float a = advance(j, begin);
        if (cps[j] == ' ') lastBlank = j;
        else if (wrap && x + a > rect.width() + 1e-3f && j > begin) {
          // With glyphs 10 wide and a width of 40, "ab cd" overflows at d: the line is cut at the
          // blank, leaving "ab", and the next begins at c. Without a blank the cut falls at j, and
          // j > begin guarantees at least one code point per line, so the loop ends.
          const size_t cut = lastBlank != SIZE_MAX ? lastBlank : j;
          lines.push_back({begin, cut, widthOf(begin, cut)});
          begin = lastBlank != SIZE_MAX ? lastBlank + 1 : j;
          broke = true;
          break;
        }
        x += a;
      }
      if (!broke) {
        lines.push_back({begin, paraEnd, widthOf(begin, paraEnd)});
        break;
      }
    }
    paraBegin = i + 1;
  }

  const float lineHeight = font.LineHeight(size) * s.lineSpacing;
  result.lineCount = static_cast<int>(lines.size());
  result.height = lineHeight * static_cast<float>(lines.size());
  for (const Line& l : lines) result.width = std::max(result.width, l.width);
  if (!glyphs) return result;

  // The enumerators are read as a three by three grid, row by row from the top left, so their
  // order matters.
  const int column = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
  const float top = row == 0   ? rect.max().y
                    : row == 1 ? rect.center().y + 0.5f * result.height
                               : rect.min().y + result.height;
  // At size 14 with bucket 32, k is 0.4375, so a box 16 atlas pixels wide covers 7 units.
  const float k = size / static_cast<float>(s.bucket);  // bucket pixels -> local units
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    const float baseline = top - font.Ascent(size) - lineHeight * static_cast<float>(li);
    float x = column == 0 ? rect.min().x : column == 1 ? rect.center().x - 0.5f * l.width : rect.max().x - l.width;
    for (size_t i = l.begin; i < l.end; ++i) {
      if (i > l.begin) x += font.Kerning(cps[i - 1], cps[i], size);
      const Font::Glyph& g = font.GetGlyph(cps[i], s.bucket);
      // A glyph without a picture adds no box but still moves the pen.
      if (g.atlasRect.z > 0) {
        result.glyphs.push_back({glm::vec2(x, baseline) + g.boxMin * k, glm::vec2(x, baseline) + g.boxMax * k, g.atlasRect});
      }
      x += font.Advance(cps[i], size);
    }
  }
  return result;
}

}  // namespace engine
