// What the canvases hand the renderer: order, skipping, group alpha, sprites and fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ShapeImages.h"
#include "tests/engine/ui/UiWorld.h"

namespace engine::test {
namespace {

using Drawing = UiWorld;

// Tells quads apart by their tint's red channel.
std::vector<float> Reds(const DrawList2D& list) {
  std::vector<float> out;
  for (const Quad2D& q : list.quads) out.push_back(q.color.r);
  return out;
}

// Signed area by the shoelace formula, positive for anticlockwise corners when y points up. A
// triangle sent as a quad with a repeated corner comes out right too, because the repeated pair
// adds zero.
float Area(const Quad2D& q) {
  float twice = 0.0f;
  for (int i = 0; i < 4; ++i) twice += q.corners[i].x * q.corners[(i + 1) % 4].y - q.corners[(i + 1) % 4].x * q.corners[i].y;
  return 0.5f * twice;
}

TEST_F(Drawing, ParentsUnderChildrenEarlierSiblingsUnderLaterAndCanvasesBySortingOrder) {
  // The canvas with the higher order is created first, so the expected result cannot come from
  // creation order.
  Canvas* top = MakeCanvas("top", 3);
  Canvas* bottom = MakeCanvas("bottom", 1);
  auto tinted = [&](Transform* parent, float red) {
    Image* img = MakeImage("i", parent, {10, 10});
    img->SetColor({red, 1, 1, 1});
    return img;
  };
  Image* p = tinted(top->transform(), 0.1f);
  Image* c1 = tinted(p->transform(), 0.2f);
  tinted(c1->transform(), 0.3f);
  tinted(p->transform(), 0.4f);
  tinted(bottom->transform(), 0.9f);
  EXPECT_EQ(Reds(Draw()), (std::vector<float>{0.9f, 0.1f, 0.2f, 0.3f, 0.4f}));

  // Moving c1 to the end takes its child along, so 0.2 and 0.3 both come after 0.4.
  c1->transform()->SetAsLastSibling();
  EXPECT_EQ(Reds(Draw()), (std::vector<float>{0.9f, 0.1f, 0.4f, 0.2f, 0.3f}));
}

TEST_F(Drawing, InactiveObjectsDisabledGraphicsAndDisabledCanvasesAreSkipped) {
  Canvas* canvas = MakeCanvas();
  Image* a = MakeImage("a", canvas->transform(), {10, 10});
  a->SetColor({0.1f, 1, 1, 1});
  Image* b = MakeImage("b", a->transform(), {10, 10});
  b->SetColor({0.2f, 1, 1, 1});
  GameObject* panel = MakeRect("panel", canvas->transform(), {10, 10});
  // A nested canvas keeps its place in the parent's tree, and the checks below switch it off on
  // its own as well as through the outer canvas.
  Canvas* nested = panel->AddComponent<Canvas>();
  Image* c = MakeImage("c", panel->transform(), {10, 10});
  c->SetColor({0.3f, 1, 1, 1});
  EXPECT_EQ(Reds(Draw()), (std::vector<float>{0.1f, 0.2f, 0.3f}));

  a->SetEnabled(false);
  EXPECT_EQ(Reds(Draw()), (std::vector<float>{0.2f, 0.3f})) << "a disabled graphic hides only itself";
  a->SetEnabled(true);
  a->gameObject()->SetActive(false);
  EXPECT_EQ(Reds(Draw()), (std::vector<float>{0.3f})) << "an inactive object hides its subtree";
  nested->SetEnabled(false);
  EXPECT_TRUE(Draw().quads.empty()) << "a disabled nested canvas hides its subtree";
  nested->SetEnabled(true);
  // The nested canvas is enabled again and a is still inactive, so what disappears here is the
  // panel's image: a disabled canvas also hides the canvases below it.
  canvas->SetEnabled(false);
  EXPECT_TRUE(Draw().quads.empty());
}

// Only group alphas are inherited. The outer quad is 0.8 × 0.5 = 0.4, while the inner one is 0.5 ×
// 0.5 = 0.25 and takes nothing from the outer image's own 0.8.
TEST_F(Drawing, CanvasGroupAlphaMultipliesDownTheTree) {
  Canvas* canvas = MakeCanvas();
  Image* outer = MakeImage("outer", canvas->transform(), {10, 10});
  outer->SetColor({1, 1, 1, 0.8f});
  Image* inner = MakeImage("inner", outer->transform(), {10, 10});
  outer->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  CanvasGroup* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
  innerGroup->SetAlpha(0.5f);
  DrawList2D list = Draw();
  ASSERT_EQ(list.quads.size(), 2u);
  EXPECT_FLOAT_EQ(list.quads[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(list.quads[1].color.a, 0.25f);
  // Cuts the inner group off from the outer one, which leaves its own 0.5.
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(Draw().quads[1].color.a, 0.5f);
  // With one quad left the outer image is still drawn, so the group's zero alpha removes just what
  // is below it.
  innerGroup->SetAlpha(0.0f);
  EXPECT_EQ(Draw().quads.size(), 1u) << "fully transparent quads are not sent";
}

TEST_F(Drawing, SpritesAndRawImagesCarryTheirUvs) {
  Canvas* canvas = MakeCanvas();
  Image2D sheet(64, 32);
  Image* icon = MakeImage("icon", canvas->transform(), {100, 100});
  // The sprite's rectangle is in pixels of the sheet and becomes a share of its size: u runs from
  // 16 / 64 to 48 / 64 and v from 8 / 32 to 24 / 32.
  icon->SetSprite(Sprite{&sheet, {16, 8, 32, 16}});
  RawImage* raw = MakeRect("raw", canvas->transform(), {100, 100})->AddComponent<RawImage>();
  raw->SetTexture(&sheet);
  // A raw image takes its uvs as start and size, so u ends at 0.5 + 2 = 2.5; values above 1 are
  // passed on and not clamped.
  raw->SetUvRect({0.5f, 0, 2, 1});
  DrawList2D list = Draw();
  ASSERT_EQ(list.quads.size(), 2u);
  EXPECT_EQ(list.quads[0].image, &sheet);
  EXPECT_EQ(list.quads[0].uvs[0], glm::vec2(0.25f, 0.25f));
  EXPECT_EQ(list.quads[0].uvs[2], glm::vec2(0.75f, 0.75f));
  EXPECT_EQ(list.quads[1].uvs[0], glm::vec2(0.5f, 0));
  EXPECT_EQ(list.quads[1].uvs[2], glm::vec2(2.5f, 1));
  // 100 units at half a pixel each, centred on the screen.
  EXPECT_EQ(list.quads[0].corners[0], glm::vec2(245, 455));
  EXPECT_EQ(list.quads[0].corners[2], glm::vec2(295, 505));
}

// A sliced image: nine pieces whose corners keep the border's size (times the slice scale,
// shrunk together when the rectangle is too small), reaching the outset past the rectangle,
// with the texture cut at the border. Screen pixels are half a canvas unit, centred.
TEST_F(Drawing, ASlicedImageKeepsItsCornersAndReachesItsOutset) {
  Image2D sheet(64, 64);
  struct Case {
    const char* what;
    glm::vec2 size;  // units
    float scale;
    bool sprite;
    size_t quads;
    std::vector<float> xs, ys;  // the pieces' edges, pixels
  } cases[] = {
      {"stretched", {200, 100}, 1.0f, true, 9, {216, 224, 316, 324}, {451, 459, 501, 509}},
      {"twice the scale", {200, 100}, 2.0f, true, 9, {212, 228, 312, 328}, {447, 463, 497, 513}},
      {"smaller than its borders: all shrink, the middle goes", {10, 10}, 1.0f, true, 4, {265, 270, 275}, {475, 480, 485}},
      {"without a sprite: the rectangle", {200, 100}, 1.0f, false, 1, {220, 320}, {455, 505}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas* canvas = MakeCanvas();
    Image* panel = MakeImage("panel", canvas->transform(), c.size);
    if (c.sprite) {
      // The empty rectangle stands for the whole sheet, as the u values checked below run from 0
      // to 1.
      Sprite sprite{&sheet, {}};
      sprite.border = glm::vec4(16.0f);
      sprite.outset = glm::vec4(8.0f);
      panel->SetSprite(sprite);
    }
    panel->SetType(Image::Type::Sliced);
    panel->SetSliceScale(c.scale);
    DrawList2D list = Draw();
    ASSERT_EQ(list.quads.size(), c.quads);
    std::vector<float> xs, ys;
    std::vector<float> us;
    for (const Quad2D& q : list.quads) {
      for (const glm::vec2& p : q.corners) {
        xs.push_back(p.x);
        ys.push_back(p.y);
      }
      for (const glm::vec2& uv : q.uvs) us.push_back(uv.x);
    }
    // Reduces the corners of all pieces to the separate edge positions. Sorting has to come first
    // because unique compares neighbours only, and the tolerance merges shared edges that differ
    // by rounding.
    auto distinct = [](std::vector<float> v) {
      std::sort(v.begin(), v.end());
      v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::abs(a - b) < 1e-3f; }), v.end());
      return v;
    };
    xs = distinct(xs);
    ys = distinct(ys);
    ASSERT_EQ(xs.size(), c.xs.size());
    ASSERT_EQ(ys.size(), c.ys.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-3f) << i;
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.ys[i], 1e-3f) << i;
    if (c.sprite) {
      // A border of 16 on a 64-pixel sheet cuts at 0.25 and 0.75, whatever the slice scale or the
      // shrinking does to the size on screen.
      EXPECT_EQ(distinct(us), (std::vector<float>{0.0f, 0.25f, 0.75f, 1.0f})) << "the texture cut at its border";
      EXPECT_EQ(list.quads[0].image, &sheet);
    }
    // The pointer hits the rectangle, not the shadow's room around it.
    EXPECT_NE(ui().Raycast({270, 480}), nullptr);
    if (c.sprite) {
      // Half a pixel inside the drawn outset but still outside the rectangle: 216.5 in the first
      // case, where the rectangle begins at 220.
      EXPECT_EQ(ui().Raycast({c.xs.front() + 0.5f, 480}), nullptr);
    }
    // The canvases of earlier cases stay in the world, so each is hidden or its quads would be
    // counted in the next case.
    canvas->gameObject()->SetActive(false);
  }
}

// The rounded panel picture: round corners, lit from above, a drop shadow under it and none
// above; the plate has no shadow at all. Pixels read as (x, y) from the bottom left.
TEST(RoundedPanelPicture, RoundCornersLightFromAboveAndAShadowBelow) {
  const Image2D panel = ShapeImages::MakeRoundedPanel(128, 24.0f, 20.0f, true);
  const Image2D plate = ShapeImages::MakeRoundedPanel(128, 24.0f, 0.0f, false);
  // Both pictures are 128 pixels wide, which the index relies on; alpha is the last of a pixel's
  // four bytes.
  auto alpha = [](const Image2D& img, int x, int y) { return img.pixels()[(static_cast<size_t>(y) * 128 + x) * 4 + 3]; };
  // The first colour channel stands in for the grey level.
  auto grey = [](const Image2D& img, int x, int y) { return img.pixels()[(static_cast<size_t>(y) * 128 + x) * 4]; };
  EXPECT_EQ(alpha(panel, 64, 64), 255) << "the body is opaque";
  EXPECT_EQ(alpha(panel, 64, 107), 255) << "up to its top edge";
  // With the body set in by 20 and rounded by 24, the corner arc is centred near (44, 84). This
  // pixel is about 30 away from it, so it lies outside the arc though inside the body's square
  // bounds.
  EXPECT_LT(alpha(panel, 22, 105), 128) << "the body's corner is cut round";
  // The samples share the middle column, away from the corners, so only the vertical shading makes
  // a difference.
  EXPECT_GT(grey(panel, 64, 90), grey(panel, 64, 30)) << "lighter at the top than at the bottom";
  EXPECT_GT(grey(panel, 64, 104), grey(panel, 64, 90)) << "a light rim under the top edge";
  EXPECT_LT(grey(panel, 64, 22), grey(panel, 64, 30)) << "a darker lip along the bottom";
  EXPECT_GT(alpha(panel, 64, 14), 40) << "a shadow below the body";
  EXPECT_LT(alpha(panel, 64, 124), alpha(panel, 64, 4)) << "less of it above";
  EXPECT_EQ(grey(panel, 64, 14), 0) << "the shadow is black";
  EXPECT_EQ(alpha(plate, 64, 64), 255);
  EXPECT_EQ(alpha(plate, 0, 0), 0) << "the plate's corner is cut round too";
  EXPECT_GT(alpha(plate, 64, 0), 0) << "the plate fills its picture to the edge";
}

TEST_F(Drawing, AFilledImageDrawsTheClampedShareFromItsOrigin) {
  // This size gives one pixel per canvas unit, so shares of the bar can be read off directly in
  // pixels.
  Screen::SetSize(1080, 1920);
  Canvas* canvas = MakeCanvas();
  Image* bar = MakeImage("bar", canvas->transform(), {400, 100});  // pixels 340..740 x 910..1010
  bar->SetType(Image::Type::Filled);
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    float xMin, xMax, yMin, yMax;  // the drawn share; xMin > xMax: nothing drawn
  };
  using M = Image::FillMethod;
  // An amount of 0.25 is 100 of the bar's 400 pixels, measured from the left or from the right
  // edge; 0.3 from the top is 30 of 100, so 980 to 1010. Amounts outside 0 to 1 are clamped, and
  // an amount of zero sends no quad at all.
  const Case cases[] = {
      {M::Horizontal, Image::Left, 0.25f, 340, 440, 910, 1010},
      {M::Horizontal, Image::Right, 0.25f, 640, 740, 910, 1010},
      {M::Horizontal, Image::Left, 1.5f, 340, 740, 910, 1010},
      {M::Horizontal, Image::Left, -0.2f, 1, 0, 0, 0},
      {M::Vertical, Image::Bottom, 0.5f, 340, 740, 910, 960},
      {M::Vertical, Image::Top, 0.3f, 340, 740, 980, 1010},
  };
  for (const Case& c : cases) {
    bar->SetFillMethod(c.method);
    bar->SetFillOrigin(c.origin);
    bar->SetFillAmount(c.amount);
    const DrawList2D list = Draw();
    const std::string what = "fill " + std::to_string(c.amount) + " origin " + std::to_string(c.origin);
    // The getter has to return the clamped amount too, not the one that was set.
    EXPECT_GE(bar->fillAmount(), 0.0f);
    EXPECT_LE(bar->fillAmount(), 1.0f);
    if (c.xMin > c.xMax) {
      EXPECT_TRUE(list.quads.empty()) << what;
      continue;
    }
    ASSERT_EQ(list.quads.size(), 1u) << what;
    const Quad2D& q = list.quads[0];
    EXPECT_NEAR(q.corners[0].x, c.xMin, 1e-3f) << what;
    EXPECT_NEAR(q.corners[2].x, c.xMax, 1e-3f) << what;
    EXPECT_NEAR(q.corners[0].y, c.yMin, 1e-3f) << what;
    EXPECT_NEAR(q.corners[2].y, c.yMax, 1e-3f) << what;
    // The uvs are cut with the rectangle, so the picture is cropped, not squeezed.
    EXPECT_NEAR(q.uvs[0].x, (c.xMin - 340) / 400, 1e-5f) << what;
    // Filled half-way from the bottom, the top edge is at 960 and its v is 50 / 100 = 0.5.
    EXPECT_NEAR(q.uvs[2].y, (c.yMax - 910) / 100, 1e-5f) << what;
  }
}

TEST_F(Drawing, ARadialFillCoversItsShareOfTheRectangle) {
  Screen::SetSize(1080, 1920);
  Canvas* canvas = MakeCanvas();
  Image* dial = MakeImage("dial", canvas->transform(), {200, 200});  // pixels 440..640 x 860..1060
  dial->SetType(Image::Type::Filled);
  dial->SetFillMethod(Image::FillMethod::Radial360);
  dial->SetFillOrigin(Image::RadialTop);
  // At 0.3 the fill goes 18° past the first quarter and covers 10000 + 0.5 × 100 × 100 × tan 18°,
  // about 11625 and not 12000, so only a lower bound is checked for it.
  for (float amount : {0.125f, 0.25f, 0.3f, 0.5f, 0.875f, 1.0f}) {
    dial->SetFillAmount(amount);
    float area = 0.0f;
    for (const Quad2D& q : Draw().quads) {
      // Checked for each quad, because a clockwise one would count as negative and could hide an
      // overlap in the sum.
      EXPECT_GE(Area(q), -1e-3f) << "anticlockwise corners";
      area += Area(q);
    }
    // Angles are even in the normalised square, so eighths and quarters are exact shares.
    if (amount != 0.3f) EXPECT_NEAR(area, amount * 200 * 200, 1.0f) << amount;
    else EXPECT_GT(area, 0.25f * 200 * 200);
  }
  // Clockwise from the top: the first eighth is the triangle right of the top centre.
  dial->SetFillAmount(0.125f);
  // The triangle joins the centre (540, 960), the top (540, 1060) and the corner (640, 1060): 5000
  // square pixels, an eighth of 40000. One quad holds it, and nothing may lie left of x = 540,
  // where an anticlockwise fill would go.
  const DrawList2D list = Draw();
  ASSERT_EQ(list.quads.size(), 1u);
  for (const glm::vec2& p : list.quads[0].corners) EXPECT_GE(p.x, 540.0f - 1e-3f);
}

}  // namespace
}  // namespace engine::test
