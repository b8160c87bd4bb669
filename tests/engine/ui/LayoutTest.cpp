// Rect-transform and canvas-scale maths: anchors, pivot, anchored position and size to
// screen pixels, children following their parent, and world-space projection.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiWorld.h"

namespace engine::test {
namespace {

using Layout = UiWorld;

// Checks the path from rect-transform settings to pixels on the screen. The tests set anchors,
// pivot, size and position in canvas units, read the screen corners back and compare them with
// rectangles worked out by hand. For a screen canvas the screen height sets the scale between
// units and pixels; a world-space canvas goes through a projection function instead, and is
// checked through its drawn quad and a raycast.
struct PixelRect {
  float xMin, yMin, xMax, yMax;
};

// Keeps two opposite corners, which is enough for an upright rectangle but not for a turned one.
PixelRect ScreenRect(RectTransform* rt) {
  glm::vec2 c[4];
  EXPECT_TRUE(rt->GetScreenCorners(c));
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

void ExpectRect(const PixelRect& got, const PixelRect& want, const std::string& what) {
  EXPECT_NEAR(got.xMin, want.xMin, 1e-3f) << what;
  EXPECT_NEAR(got.yMin, want.yMin, 1e-3f) << what;
  EXPECT_NEAR(got.xMax, want.xMax, 1e-3f) << what;
  EXPECT_NEAR(got.yMax, want.yMax, 1e-3f) << what;
}

TEST_F(Layout, TheCanvasIs1920UnitsHighAndAsWideAsTheAspect) {
  struct Case {
    int w, h;
    float scale, width;
  };
  // The scale is the height over 1920, and the width in units is the pixel width over that scale:
  // 720x960 gives 0.5 and 1440.
  for (const Case& c : {Case{540, 960, 0.5f, 1080.0f}, Case{1080, 1920, 1.0f, 1080.0f}, Case{1440, 1920, 1.0f, 1440.0f},
                        Case{720, 960, 0.5f, 1440.0f}}) {
    Screen::SetSize(c.w, c.h);
    Canvas* canvas = MakeCanvas();
    // No frame runs in this test, so the canvas is made to take the screen size here.
    Canvas::ForceUpdateCanvases();
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << what;
    EXPECT_FLOAT_EQ(Rt(canvas)->rect().width(), c.width) << what;
    EXPECT_FLOAT_EQ(Rt(canvas)->rect().height(), 1920.0f) << what;
    ExpectRect(ScreenRect(Rt(canvas)), {0, 0, float(c.w), float(c.h)}, what);
    DestroyImmediate(canvas->gameObject());
  }
}

TEST_F(Layout, AnchorsPivotPositionAndSizeGiveThePixelRectOnBothScreens) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    PixelRect at1080x1920;
  };
  // In the last row the anchors span 1080 units, so the width is 1080 - 100 = 980. The pivot,
  // halfway along, sits at 540 + 15 = 555, which puts the sides at 555 - 490 = 65 and 555 + 490 =
  // 1045.
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {490, 935, 590, 985}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}, {20, 30, 220, 130}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {300, 80}, {770, 1820, 1070, 1900}},
      {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -60}, {20, 30, 1060, 1890}},
      {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100}, {0, 1820, 1080, 1920}},
      {"pivot at its top-left", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 100}, {540, 860, 640, 960}},
      {"stretched and moved", {0, 0}, {1, 0}, {.5f, 0}, {15, 40}, {-100, 200}, {65, 40, 1045, 240}},
  };
  // Both screens have the same aspect, so the canvas is 1080 x 1920 units on each and the pixel
  // rectangles differ by the factor alone.
  for (const auto& [w, h, factor] : {std::tuple{1080, 1920, 1.0f}, std::tuple{540, 960, 0.5f}}) {
    Screen::SetSize(w, h);
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
      RectTransform* rt = Rt(GameObject::CreateWith<RectTransform>(c.what, canvas->transform()));
      rt->SetAnchors(c.anchorMin, c.anchorMax);
      rt->SetPivot(c.pivot);
      rt->SetSizeDelta(c.sizeDelta);
      rt->SetAnchoredPosition(c.anchored);
      const PixelRect& e = c.at1080x1920;
      ExpectRect(ScreenRect(rt), {e.xMin * factor, e.yMin * factor, e.xMax * factor, e.yMax * factor},
                 std::string(c.what) + " at " + std::to_string(w) + "x" + std::to_string(h));
      // The anchored position is in canvas units, so it reads back unscaled on the half-size
      // screen too.
      EXPECT_NEAR(rt->anchoredPosition().x, c.anchored.x, 1e-4f) << c.what;
      EXPECT_NEAR(rt->anchoredPosition().y, c.anchored.y, 1e-4f) << c.what;
    }
    DestroyImmediate(canvas->gameObject());
  }
}

TEST_F(Layout, ChildrenFollowTheirParentsRectangle) {
  Screen::SetSize(1080, 1920);
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = Rt(MakeRect("panel", canvas->transform(), {400, 400}));
  panel->SetAnchors({0, 0}, {0, 0});
  // With the pivot at the lower left, the later size change moves just the right and top edges.
  panel->SetPivot({0, 0});
  panel->SetAnchoredPosition({100, 100});
  // A strip along the right edge, 50 wide, 50 short of the top and the bottom.
  RectTransform* strip = Rt(GameObject::CreateWith<RectTransform>("strip", panel));
  strip->SetAnchors({1, 0}, {1, 1});
  strip->SetPivot({1, 0.5f});
  // The anchors meet in x, so 50 is the plain width. In y they span the panel, so -100 is added to
  // its height: 400 - 100 = 300.
  strip->SetSizeDelta({50, -100});
  strip->SetAnchoredPosition({0, 0});
  RectTransform* fill = Rt(GameObject::CreateWith<RectTransform>("fill", panel));
  fill->SetStretch();
  ExpectRect(ScreenRect(strip), {450, 150, 500, 450}, "strip");
  ExpectRect(ScreenRect(fill), {100, 100, 500, 500}, "fill");

  // Nothing is set on the children. The strip's height becomes 200 - 100 = 100, centred on y =
  // 200, and its right edge follows the panel's to 700.
  panel->SetSizeDelta({600, 200});
  ExpectRect(ScreenRect(strip), {650, 150, 700, 250}, "strip after the panel grew");
  ExpectRect(ScreenRect(fill), {100, 100, 700, 300}, "fill after the panel grew");

  // A resized screen moves everything anchored to the canvas.
  RectTransform* corner = Rt(MakeRect("corner", canvas->transform(), {100, 100}));
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetPivot({1, 1});
  corner->SetAnchoredPosition({0, 0});
  Screen::SetSize(1440, 1920);
  // The canvas becomes 1440 units wide at scale 1, so the corner's right edge goes from 1080 to
  // 1440.
  Canvas::ForceUpdateCanvases();
  ExpectRect(ScreenRect(corner), {1340, 1820, 1440, 1920}, "top-right corner on a wider screen");
}

TEST_F(Layout, SizeWithCurrentAnchorsAndOffsets) {
  Screen::SetSize(1080, 1920);
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = Rt(MakeRect("panel", canvas->transform(), {400, 300}));
  RectTransform* child = Rt(GameObject::CreateWith<RectTransform>("child", panel));
  child->SetStretch();
  // The anchors stay stretched over the panel's 400 units, so a width of 100 is stored as 100 -
  // 400 = -300.
  child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(child->rect().width(), 100.0f);
  EXPECT_FLOAT_EQ(child->rect().height(), 300.0f);
  EXPECT_FLOAT_EQ(child->sizeDelta().x, -300.0f);

  // Offsets are measured from the lower-left and upper-right anchors, so setting both replaces the
  // width of 100 from above.
  child->SetOffsetMin({10, 20});
  child->SetOffsetMax({-30, -40});
  EXPECT_FLOAT_EQ(child->rect().width(), 400.0f - 10 - 30);
  EXPECT_FLOAT_EQ(child->rect().height(), 300.0f - 20 - 40);
  // The panel is centred on (540, 960), so it spans 340 to 740 across and 810 to 1110 up.
  ExpectRect(ScreenRect(child), {340 + 10, 810 + 20, 740 - 30, 1110 - 40}, "offsets");
}

TEST_F(Layout, MovingAUiObjectByPositionMovesItsAnchoredPosition) {
  // The hand picture follows the pointer by world position, which is screen pixels here.
  Screen::SetSize(540, 960);
  Canvas* canvas = MakeCanvas();
  RectTransform* hand = Rt(MakeRect("hand", canvas->transform(), {80, 80}));
  hand->SetPosition({100, 200, 0});
  const PixelRect r = ScreenRect(hand);
  EXPECT_NEAR(0.5f * (r.xMin + r.xMax), 100.0f, 1e-3f);
  EXPECT_NEAR(0.5f * (r.yMin + r.yMax), 200.0f, 1e-3f);
  EXPECT_NEAR(hand->anchoredPosition().x, (100.0f - 270.0f) * 2.0f, 1e-3f);  // canvas units from the centre
  EXPECT_NEAR(hand->anchoredPosition().y, (200.0f - 480.0f) * 2.0f, 1e-3f);
}

TEST_F(Layout, AWorldSpaceCanvasIsProjectedAndHiddenBehindTheCamera) {
  GameObject* bar = GameObject::CreateWith<RectTransform>("health bar");
  Canvas* canvas = bar->AddComponent<Canvas>();
  canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
  Rt(bar)->SetSizeDelta({100, 20});
  // At 0.01 the bar's 100 units are one world unit, which the projection below turns into 100
  // pixels.
  bar->transform()->SetLocalScale(glm::vec3(0.01f));
  bar->transform()->SetPosition({2, 3, 0});
  // Captured by reference, so the test can put the bar behind the camera later without touching
  // the canvas.
  float depth = 5.0f;
  // A stand-in camera: 100 pixels per world unit around the screen centre.
  canvas->SetWorldToScreen([&](const glm::vec3& p) { return glm::vec3(270 + 100 * p.x, 480 + 100 * p.y, depth); });
  Image* fill = MakeImage("fill", bar->transform(), {0, 0});
  Rt(fill)->SetStretch();

  DrawList2D list = Draw();
  ASSERT_EQ(list.quads.size(), 1u);
  EXPECT_NEAR(list.quads[0].corners[0].x, 270 + 200 - 50, 1e-3f);
  EXPECT_NEAR(list.quads[0].corners[0].y, 480 + 300 - 10, 1e-3f);
  EXPECT_NEAR(list.quads[0].corners[2].x, 270 + 200 + 50, 1e-3f);
  EXPECT_NEAR(list.quads[0].corners[2].y, 480 + 300 + 10, 1e-3f);
  EXPECT_EQ(ui().Raycast({470, 780}), fill->gameObject());

  // No setter runs here: draw and raycast must both ask the projection again, and drop the bar on
  // a negative depth.
  depth = -1.0f;
  EXPECT_TRUE(Draw().quads.empty());
  EXPECT_EQ(ui().Raycast({470, 780}), nullptr);
}

}  // namespace
}  // namespace engine::test
