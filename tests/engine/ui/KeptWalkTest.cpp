// The UI keeps its walk of the canvases between frames: every change a walk would see must
// show at the very next draw and raycast, with no frame in between.
#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiWorld.h"

namespace engine::test {
namespace {

using KeptWalk = UiWorld;

// Checks that drawing and raycasting see an edit to the UI at once, even right after both have run
// on the unedited scene. Each image has its own red value, so the reds of the drawn quads, read in
// order, tell which images were drawn and which lies on top, and the raycast at the middle tells
// which one takes the pointer. A second test follows a stretched image's width through edits to
// its parent and a change of parent.
struct Scene {
  Canvas* canvas = nullptr;
  Image* back = nullptr;   // red 0.1, full screen, under
  Image* front = nullptr;  // red 0.2, the middle, on top
  CanvasGroup* group = nullptr;  // on front
};

TEST_F(KeptWalk, EveryChangeShowsAtTheNextDrawAndRaycast) {
  // The reds run from bottom to top, and an empty hit means that the raycast finds nothing.
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    std::vector<float> reds;
    std::string hit;
    float frontAlpha = 1.0f;
  };
  // Draw and raycast can part ways: front stays drawn when it is no raycast target, but the hit
  // passes to back. Re-parenting front under back alters neither, as a child is drawn over its
  // parent.
  const std::vector<Case> cases = {
      {"nothing", [](Scene&) {}, {0.1f, 0.2f}, "front"},
      {"front deactivated", [](Scene& s) { s.front->gameObject()->SetActive(false); }, {0.1f}, "back"},
      {"front disabled", [](Scene& s) { s.front->SetEnabled(false); }, {0.1f}, "back"},
      {"front no raycast target", [](Scene& s) { s.front->SetRaycastTarget(false); }, {0.1f, 0.2f}, "back"},
      {"group lets rays through", [](Scene& s) { s.group->SetBlocksRaycasts(false); }, {0.1f, 0.2f}, "back"},
      {"group half transparent", [](Scene& s) { s.group->SetAlpha(0.5f); }, {0.1f, 0.2f}, "front", 0.5f},
      {"front's image destroyed", [](Scene& s) { Destroy(s.front); }, {0.1f}, "back"},
      {"front destroyed now", [](Scene& s) { DestroyImmediate(s.front->gameObject()); }, {0.1f}, "back"},
      {"front moved under back", [](Scene& s) { s.front->transform()->SetSiblingIndex(0); }, {0.2f, 0.1f}, "back"},
      {"front re-parented under back",
       [](Scene& s) { s.front->transform()->SetParent(s.back->transform(), true); },
       {0.1f, 0.2f},
       "front"},
      {"a new image on top",
       [](Scene& s) {
         GameObject* go = GameObject::CreateWith<RectTransform>("late", s.canvas->transform());
         // The cast holds because the object was created with a RectTransform.
         static_cast<RectTransform*>(go->transform())->SetSizeDelta({200, 200});
         go->AddComponent<Image>()->SetColor({0.3f, 0, 0, 1});
       },
       {0.1f, 0.2f, 0.3f},
       "late"},
      {"canvas disabled", [](Scene& s) { s.canvas->SetEnabled(false); }, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.canvas = MakeCanvas();
    // 2000 units are 1000 pixels at this scale, more than the 540x960 screen.
    s.back = MakeImage("back", s.canvas->transform(), {2000, 2000});
    s.back->SetColor({0.1f, 0, 0, 1});
    s.front = MakeImage("front", s.canvas->transform(), {200, 200});
    s.front->SetColor({0.2f, 0, 0, 1});
    s.group = s.front->gameObject()->AddComponent<CanvasGroup>();
    Frame();
    const glm::vec2 middle(270, 480);
    ASSERT_EQ(Draw().quads.size(), 2u);  // walked once
    // Both paths have to run before the change, or there would be no kept walk for it to outdate.
    ASSERT_EQ(ui().Raycast(middle), s.front->gameObject());
    c.change(s);
    const DrawList2D list = Draw();
    std::vector<float> reds;
    for (const Quad2D& q : list.quads) {
      reds.push_back(q.color.r);
      if (q.color.r == 0.2f) {
        EXPECT_FLOAT_EQ(q.color.a, c.frontAlpha);
      }
    }
    EXPECT_EQ(reds, c.reds);
    GameObject* hit = ui().Raycast(middle);
    EXPECT_EQ(hit ? hit->name() : std::string(), c.hit);
    // A canvas left behind would add its quads to the next row's count of two.
    engine.DestroyImmediate(s.canvas->gameObject());
  }
}

TEST_F(KeptWalk, RectanglesFollowEditsAndNewParentsAtTheNextDraw) {
  Canvas* canvas = MakeCanvas();
  GameObject* panel = MakeRect("panel", canvas->transform(), {400, 400});
  GameObject* small = MakeRect("small", canvas->transform(), {100, 100}, {0, 600});
  Image* fill = MakeImage("fill", panel->transform(), {0, 0});
  Rt(fill)->SetStretch();  // as big as its parent
  Frame();
  // Width in pixels of the first quad without a picture, or -1 if there is none, which can't match
  // an expected width.
  auto width = [&] {
    const DrawList2D list = Draw();
    for (const Quad2D& q : list.quads) {
      if (q.image == nullptr) return q.corners[1].x - q.corners[0].x;
    }
    return -1.0f;
  };
  const float scale = 960.0f / 1920.0f;  // screen pixels per canvas unit
  EXPECT_FLOAT_EQ(width(), 400 * scale);
  // The fill itself is not touched: it drops from 200 to 100 pixels because its parent shrank.
  Rt(panel)->SetSizeDelta({200, 400});
  EXPECT_FLOAT_EQ(width(), 200 * scale) << "the parent's edit";
  // The new parent is 100 units wide, so the same stretched fill is now 50 pixels.
  fill->transform()->SetParent(small->transform(), false);
  EXPECT_FLOAT_EQ(width(), 100 * scale) << "a new parent";
}

}  // namespace
}  // namespace engine::test
