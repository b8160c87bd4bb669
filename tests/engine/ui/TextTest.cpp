// Text layout and drawing: line feeds, wrapping, alignment, glyph quads, UTF-8, auto-size.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "engine/ui/TextComponent.h"
#include "tests/engine/ui/UiWorld.h"

namespace engine::test {
namespace {

// Builds text objects on a canvas and checks them from two sides: the glyph boxes and line counts
// that GetLayout gives, and the textured quads that a whole UI draw yields. Layout coordinates are
// relative to the centre of the text's rectangle, with y growing upwards. Setters are followed
// directly by GetLayout or renderedFontSize with no frame ticked between, so the layout has to
// follow a change on demand. The UTF-8 decoder and the font file loader are called directly.
class Texts : public UiWorld {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
    // without checking it again.
    ASSERT_NE(Font::Default(), nullptr) << "needs DejaVu Sans (fonts-dejavu-core)";
    // Replaces the 540x960 set by UiWorld's constructor before the canvas is made; UiWorld's
    // destructor puts that size back.
    Screen::SetSize(1080, 1920);
    canvas = MakeCanvas();
  }
  template <class T = Text>
  T* MakeText(const std::string& s, glm::vec2 size, TextAnchor anchor = TextAnchor::UpperLeft) {
    T* t = MakeRect("text", canvas->transform(), size)->AddComponent<T>();
    t->SetText(s);
    t->SetFontSize(40);
    t->SetAlignment(anchor);
    return t;
  }
  static float MinX(const TextLayoutResult& l) {
    // Starts far above the coordinates used here, so the first glyph replaces it; a layout without
    // glyphs returns 1e9 itself.
    float x = 1e9f;
    for (const LaidGlyph& g : l.glyphs) x = std::min(x, g.min.x);
    return x;
  }
  static float MaxY(const TextLayoutResult& l) {
    float y = -1e9f;
    for (const LaidGlyph& g : l.glyphs) y = std::max(y, g.max.y);
    return y;
  }
  Canvas* canvas = nullptr;
};

TEST_F(Texts, EveryVisibleCharacterIsAGlyphQuadFromTheSharedAtlas) {
  Text* a = MakeText("Hi you", {600, 100});
  a->SetColor({1, 0, 0, 1});
  TextComponent* b = MakeText<TextComponent>("Hey", {600, 100});
  const DrawList2D list = Draw();
  ASSERT_EQ(list.quads.size(), 5u + 3u) << "the blank has no quad";
  for (const Quad2D& q : list.quads) {
    ASSERT_NE(q.image, nullptr);
    EXPECT_EQ(q.image, list.quads[0].image) << "one atlas for texts of one size";
  }
  EXPECT_EQ(list.quads[0].color, glm::vec4(1, 0, 0, 1));
  // The atlas is white with the glyph's coverage in alpha.
  const Image2D& atlas = *list.quads[0].image;
  const Quad2D& h = list.quads[0];
  int covered = 0;
  // Steps one texel at a time over the H's cell, from uvs[0] to the opposite corner uvs[2].
  for (float u = h.uvs[0].x; u < h.uvs[2].x; u += 1.0f / float(atlas.width())) {
    for (float v = h.uvs[0].y; v < h.uvs[2].y; v += 1.0f / float(atlas.height())) {
      // Four bytes a texel, row by row: in an atlas 256 wide, column 3 of row 2 starts at (2 * 256
      // + 3) * 4 = 2060 and has its alpha at 2063.
      const size_t i = (size_t(v * float(atlas.height())) * size_t(atlas.width()) + size_t(u * float(atlas.width()))) * 4;
      covered += atlas.pixels()[i + 3] > 128;
      EXPECT_EQ(atlas.pixels()[i], 255);
    }
  }
  EXPECT_GT(covered, 20) << "the H is drawn into the atlas";
  EXPECT_EQ(b->text(), "Hey");
}

TEST_F(Texts, LineFeedsAddLinesAndWrappingBreaksAtBlanks) {
  Text* one = MakeText("Level", {800, 400});
  Text* two = MakeText("Level\n7", {800, 400});
  Text* three = MakeText("Level\n\n7", {800, 400});
  const float lineHeight = one->GetLayout().height;
  EXPECT_EQ(one->GetLayout().lineCount, 1);
  EXPECT_EQ(two->GetLayout().lineCount, 2);
  EXPECT_EQ(three->GetLayout().lineCount, 3);
  EXPECT_FLOAT_EQ(two->GetLayout().height, 2 * lineHeight);
  // The 7 sits one line (two for the empty line) below the L.
  const auto& g2 = two->GetLayout().glyphs;
  const auto& g3 = three->GetLayout().glyphs;
  // The tops of an L and a 7 need not be level within their lines, hence the slack of a fifth of a
  // line.
  EXPECT_NEAR(g2[0].max.y - g2.back().max.y, lineHeight, 0.2f * lineHeight);
  EXPECT_NEAR(g3[0].max.y - g3.back().max.y, 2 * lineHeight, 0.2f * lineHeight);

  Text* wrapped = MakeText("one two three four five six", {250, 400});
  EXPECT_GT(wrapped->GetLayout().lineCount, 2);
  // A rectangle 250 wide reaches from -125 to 125 about its centre; one unit of overhang is
  // tolerated.
  for (const LaidGlyph& g : wrapped->GetLayout().glyphs) EXPECT_LE(g.max.x, 125.0f + 1.0f);
  wrapped->SetWordWrap(false);
  EXPECT_EQ(wrapped->GetLayout().lineCount, 1);
}

TEST_F(Texts, AlignmentShiftsTheBlockInsideTheRectangle) {
  const glm::vec2 size(800, 400);
  Text* left = MakeText("42", size, TextAnchor::UpperLeft);
  Text* centre = MakeText("42", size, TextAnchor::UpperCenter);
  Text* right = MakeText("42", size, TextAnchor::UpperRight);
  Text* bottom = MakeText("42", size, TextAnchor::LowerLeft);
  Text* middle = MakeText("42", size, TextAnchor::MiddleLeft);
  // All five texts share one string and size, so one measurement serves every shift below: with w
  // = 50, centring would move the block by (800 - 50) / 2 = 375.
  const float w = left->GetLayout().width, h = left->GetLayout().height;
  ASSERT_GT(w, 0.0f);
  EXPECT_NEAR(MinX(centre->GetLayout()) - MinX(left->GetLayout()), (size.x - w) / 2, 1e-3f);
  EXPECT_NEAR(MinX(right->GetLayout()) - MinX(left->GetLayout()), size.x - w, 1e-3f);
  EXPECT_NEAR(MaxY(left->GetLayout()) - MaxY(bottom->GetLayout()), size.y - h, 1e-3f);
  EXPECT_NEAR(MaxY(left->GetLayout()) - MaxY(middle->GetLayout()), (size.y - h) / 2, 1e-3f);
  EXPECT_GE(MinX(left->GetLayout()), -size.x / 2 - 1e-3f);
  EXPECT_LE(MaxY(left->GetLayout()), size.y / 2 + 1e-3f);
}

TEST_F(Texts, Utf8LatinAndSymbolsDrawAndBrokenBytesDoNotCrash) {
  EXPECT_EQ(DecodeUtf8("é€✓"), (std::vector<uint32_t>{0xE9, 0x20AC, 0x2713}));
  EXPECT_EQ(DecodeUtf8("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD})) << "cut short";
  // The literal is split because a hex escape swallows every hex digit after it, and b is one.
  EXPECT_EQ(DecodeUtf8("\xFF" "b"), (std::vector<uint32_t>{0xFFFD, 'b'}));
  // These two bytes would spell '/', which fits in one; each of them becomes its own replacement
  // character.
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD})) << "overlong";
  Text* t = MakeText("Ça coûte 5 €", {900, 100});
  // Twelve characters less three blanks.
  EXPECT_EQ(t->GetLayout().glyphs.size(), 9u);
  Text* broken = MakeText("ok\xE2\x82", {900, 100});
  // The o, the k and a single replacement glyph for both bytes of the unfinished sequence.
  EXPECT_EQ(broken->GetLayout().glyphs.size(), 3u);
}

TEST_F(Texts, SizesFollowTheScreenThroughTheAtlasBucket) {
  Text* t = MakeText("A", {200, 100});
  const float atFull = t->GetLayout().glyphs[0].max.y - t->GetLayout().glyphs[0].min.y;
  DrawList2D big = Draw();
  Screen::SetSize(270, 480);  // a quarter of the pixels per unit: a smaller atlas
  DrawList2D small = Draw();
  ASSERT_EQ(big.quads.size(), 1u);
  ASSERT_EQ(small.quads.size(), 1u);
  EXPECT_NE(big.quads[0].image, small.quads[0].image);
  // The + 1 makes this "no higher than", so two atlases of equal height pass as well.
  EXPECT_LT(small.quads[0].image->height(), big.quads[0].image->height() + 1);
  const float atQuarter = t->GetLayout().glyphs[0].max.y - t->GetLayout().glyphs[0].min.y;
  EXPECT_NEAR(atQuarter, atFull, 0.15f * atFull) << "the same size in canvas units";
}

TEST_F(Texts, AutoSizingPicksTheLargestSizeThatFits) {
  TextComponent* t = MakeText<TextComponent>("Victory!", {300, 200});
  EXPECT_FLOAT_EQ(t->renderedFontSize(), 40.0f);
  t->SetEnableAutoSizing(true);
  t->SetFontSizeRange(10, 200);
  const float fitted = t->renderedFontSize();
  // Strictly between the limits, so it is the rectangle that decided the size and not the range.
  EXPECT_GT(fitted, 10.0f);
  EXPECT_LT(fitted, 200.0f);
  EXPECT_LE(t->GetLayout().width, 300.0f + 1e-3f);
  EXPECT_LE(t->GetLayout().height, 200.0f + 1e-3f);
  Rt(t)->SetSizeDelta({600, 400});
  EXPECT_GT(t->renderedFontSize(), fitted);
  t->SetFontSizeRange(10, 30);
  EXPECT_FLOAT_EQ(t->renderedFontSize(), 30.0f) << "it fits at the maximum";
  t->SetText("");
  EXPECT_TRUE(Draw().quads.empty());
}

TEST(FontFile, ANonFontFileIsRefusedWithAMessage) {
  std::string error;
  EXPECT_EQ(Font::LoadFile("/nonexistent/font.ttf", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  const std::string notAFont = std::string(::testing::TempDir()) + "/not-a-font.ttf";
  {
    FILE* f = std::fopen(notAFont.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a font, just some text that is long enough", f);
    // Closing flushes the buffered text, so LoadFile finds the whole content on disk.
    std::fclose(f);
  }
  EXPECT_EQ(Font::LoadFile(notAFont, &error), nullptr);
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
