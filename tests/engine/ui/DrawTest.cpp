// What the canvases hand the renderer: order, skipping, group alpha, sprites and fills.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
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

float Area(const Quad2D& q) {
  float twice = 0.0f;
  for (int i = 0; i < 4; ++i) twice += q.corners[i].x * q.corners[(i + 1) % 4].y - q.corners[(i + 1) % 4].x * q.corners[i].y;
  return 0.5f * twice;
}

TEST_F(Drawing, ParentsUnderChildrenEarlierSiblingsUnderLaterAndCanvasesBySortingOrder) {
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
  canvas->SetEnabled(false);
  EXPECT_TRUE(Draw().quads.empty());
}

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
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(Draw().quads[1].color.a, 0.5f);
  innerGroup->SetAlpha(0.0f);
  EXPECT_EQ(Draw().quads.size(), 1u) << "fully transparent quads are not sent";
}

TEST_F(Drawing, SpritesAndRawImagesCarryTheirUvs) {
  Canvas* canvas = MakeCanvas();
  Image2D sheet(64, 32);
  Image* icon = MakeImage("icon", canvas->transform(), {100, 100});
  icon->SetSprite(Sprite{&sheet, {16, 8, 32, 16}});
  RawImage* raw = MakeRect("raw", canvas->transform(), {100, 100})->AddComponent<RawImage>();
  raw->SetTexture(&sheet);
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

TEST_F(Drawing, AFilledImageDrawsTheClampedShareFromItsOrigin) {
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
  for (float amount : {0.125f, 0.25f, 0.3f, 0.5f, 0.875f, 1.0f}) {
    dial->SetFillAmount(amount);
    float area = 0.0f;
    for (const Quad2D& q : Draw().quads) {
      EXPECT_GE(Area(q), -1e-3f) << "anticlockwise corners";
      area += Area(q);
    }
    // Angles are even in the normalised square, so eighths and quarters are exact shares.
    if (amount != 0.3f) EXPECT_NEAR(area, amount * 200 * 200, 1.0f) << amount;
    else EXPECT_GT(area, 0.25f * 200 * 200);
  }
  // Clockwise from the top: the first eighth is the triangle right of the top centre.
  dial->SetFillAmount(0.125f);
  const DrawList2D list = Draw();
  ASSERT_EQ(list.quads.size(), 1u);
  for (const glm::vec2& p : list.quads[0].corners) EXPECT_GE(p.x, 540.0f - 1e-3f);
}

}  // namespace
}  // namespace engine::test
