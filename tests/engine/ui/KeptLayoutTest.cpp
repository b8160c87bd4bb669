// A screen canvas keeps its pose between frames while nothing it depends on moves: every
// change to the screen or to the transforms above and on it must show by the next frame.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/ui/UiWorld.h"

namespace engine::test {
namespace {

using KeptLayout = UiWorld;

// Checks that a settled screen canvas is laid out again after a change to the screen size, to its
// own rectangle or transform, or to what stands above it. A case builds a holder, a canvas under
// it and a corner square, runs two frames, applies one change and runs one more. The expected
// corners come from the screen size alone, since the canvas must fill the screen whatever was done
// to it. The scene is rebuilt for each case, so one change can't hide another.
struct Scene {
  GameObject* holder = nullptr;  // a plain parent above the canvas
  Canvas* canvas = nullptr;
  RectTransform* corner = nullptr;  // 100 x 100 in the canvas's top-right corner
};

void ExpectNear(glm::vec2 got, glm::vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-2f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-2f) << what;
}

TEST_F(KeptLayout, EveryLayoutInputChangedAfterASettledFrameShowsByTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
  };
  // The lambdas that use it capture by reference, so it has to outlive the table.
  const glm::quat turned = glm::angleAxis(0.5f, glm::vec3(0, 0, 1));
  const Case cases[] = {
      {"nothing", [](Scene&) {}},
      {"screen wider", [](Scene&) { Screen::SetSize(720, 960); }},
      {"screen taller", [](Scene&) { Screen::SetSize(540, 1200); }},
      {"canvas pivot", [](Scene& s) { Rt(s.canvas)->SetPivot({0, 0}); }},
      {"canvas size", [](Scene& s) { Rt(s.canvas)->SetSizeDelta({300, 300}); }},
      {"canvas anchors", [](Scene& s) { Rt(s.canvas)->SetAnchors({0, 0}, {1, 1}); }},
      {"canvas moved", [](Scene& s) { s.canvas->transform()->SetPosition({10, 20, 5}); }},
      {"canvas scaled", [](Scene& s) { s.canvas->transform()->SetLocalScale({2, 3, 1}); }},
      {"canvas turned", [&](Scene& s) { s.canvas->transform()->SetLocalRotation(turned); }},
      {"holder moved", [](Scene& s) { s.holder->transform()->SetPosition({-30, 40, 0}); }},
      {"holder scaled", [](Scene& s) { s.holder->transform()->SetLocalScale({0.5f, 2, 1}); }},
      {"holder turned", [&](Scene& s) { s.holder->transform()->SetLocalRotation(turned); }},
      {"canvas to a moved parent",
       [](Scene& s) {
         GameObject* other = GameObject::Create("other");
         other->transform()->SetPosition({100, 100, 0});
         other->transform()->SetLocalScale({3, 3, 1});
         s.canvas->transform()->SetParent(other->transform(), false);
       }},
      {"canvas to the scene root", [](Scene& s) { s.canvas->transform()->SetParent(nullptr, false); }},
      {"nested in another canvas, moved and back",
       [&](Scene& s) {
         // A frame runs in each state, so the canvas settles as a nested one, is turned there, and
         // must still be fitted to the screen once it is back under the holder.
         Canvas* outer = MakeCanvas("outer");
         s.canvas->transform()->SetParent(outer->transform(), false);
         Frame();
         s.canvas->transform()->SetLocalRotation(turned);
         Frame();
         s.canvas->transform()->SetParent(s.holder->transform(), false);
       }},
      {"moved while inactive",
       [](Scene& s) {
         // Off and on again between two frames: the next frame finds the object as active as
         // before, with just the position to give the change away.
         s.canvas->gameObject()->SetActive(false);
         s.canvas->transform()->SetPosition({7, 8, 9});
         s.canvas->gameObject()->SetActive(true);
       }},
      {"moved while in world space",
       [](Scene& s) {
         s.canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
         s.canvas->transform()->SetLocalScale({4, 4, 4});
         s.canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two cases resize the screen, and that size would carry over into the next case.
    Screen::SetSize(540, 960);
    Scene s;
    s.holder = GameObject::Create("holder");
    s.holder->transform()->SetPosition({5, 6, 0});
    s.canvas = MakeCanvas();
    s.canvas->transform()->SetParent(s.holder->transform(), false);
    s.corner = Rt(MakeRect("corner", s.canvas->transform(), {100, 100}));
    s.corner->SetAnchors({1, 1}, {1, 1});
    s.corner->SetPivot({1, 1});
    s.corner->SetAnchoredPosition({0, 0});
    Frame();
    Frame();  // settled: the second frame found nothing to do
    c.change(s);
    // A single frame, so a change noticed one frame late fails.
    Frame();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // With 1920 units of height, a 540x1200 screen gives a scale of 0.625: the corner square is
    // 62.5 pixels and starts at (477.5, 1137.5).
    const float scale = h / Canvas::kReferenceHeight;
    glm::vec3 canvas[4];
    Rt(s.canvas)->GetWorldCorners(canvas);
    ExpectNear(glm::vec2(canvas[0]), {0, 0}, "canvas bottom-left");
    ExpectNear(glm::vec2(canvas[2]), {w, h}, "canvas top-right");
    glm::vec2 corner[4];
    // Fatal, because the array has no values to compare if the corners can't be had.
    ASSERT_TRUE(s.corner->GetScreenCorners(corner));
    ExpectNear(corner[0], {w - 100 * scale, h - 100 * scale}, "corner bottom-left");
    ExpectNear(corner[2], {w, h}, "corner top-right");
    // Destroyed one by one, as some cases take the canvas out of the holder.
    DestroyImmediate(s.canvas->gameObject());
    DestroyImmediate(s.holder);
  }
}

}  // namespace
}  // namespace engine::test
