// Touch areas on the canvas UI: the topmost raycast target decides, so a button over a
// full-screen area takes its own presses.
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "framework/ui/CanvasTouchHitTest.h"
#include "framework/ui/TouchArea.h"
#include "tests/framework/FrameworkFixture.h"

namespace Framework::test {
namespace {

class CanvasTouch : public FrameworkTest {
 protected:
  /// The canvas hit test installed, and a full-screen touch area on a new canvas.
  TouchArea* MakeArea() {
    engine.GetSubsystem<engine::UISystem>();
    CanvasTouchHitTest::Install();
    engine::GameObject* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* area = engine::GameObject::CreateWith<engine::RectTransform>("Area", canvas->transform());
    static_cast<engine::RectTransform*>(area->transform())->SetStretch();
    area->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});  // invisible, still hit
    return area->AddComponent<TouchArea>("MenuTouchArea");
  }
};

TEST_F(CanvasTouch, ACanvasTouchAreaHearsOnlyPressesNothingElseCovers) {
  TouchArea* area = MakeArea();
  engine::GameObject* areaObject = area->gameObject();
  engine::Transform* canvas = areaObject->transform()->parent();
  // A label inside the area belongs to it; a button drawn over it (a sibling) does not.
  engine::GameObject* label = engine::GameObject::CreateWith<engine::RectTransform>("Label", areaObject->transform());
  label->AddComponent<engine::Image>();
  auto* labelRect = static_cast<engine::RectTransform*>(label->transform());
  labelRect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  labelRect->SetAnchoredPosition({200.0f, 200.0f});
  engine::GameObject* button = engine::GameObject::CreateWith<engine::RectTransform>("Button", canvas);
  button->AddComponent<engine::Image>();
  auto* buttonRect = static_cast<engine::RectTransform*>(button->transform());
  buttonRect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  buttonRect->SetAnchoredPosition({-200.0f, -200.0f});
  int downs = 0;
  TouchArea::events().Add(this, [&](UINode& node, TouchEventType type, const TouchEventData&) {
    if (&node == area && type == TouchEventType::PointerDown) ++downs;
  });
  Frames(1);

  const float scale = engine::Screen::height() / engine::Canvas::kReferenceHeight;
  const glm::vec2 overButton(engine::Screen::width() - 200.0f * scale, engine::Screen::height() - 200.0f * scale);
  const glm::vec2 overLabel(200.0f * scale, 200.0f * scale);
  const glm::vec2 open(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
  for (glm::vec2 p : {overButton, overLabel, open}) {
    engine::Input::QueuePointerDown(p);
    Frames(1);
    engine::Input::QueuePointerUp(p);
    Frames(1);
  }
  EXPECT_EQ(downs, 2) << "the label's press and the open one";
  EXPECT_FALSE(CanvasTouchHitTest::Hit(*area, overButton));
  TouchArea::events().Remove(this);
  TouchArea::SetHitTest(nullptr);
}

// A quick click presses and releases in one frame: the button's click handler closes its
// window before the touch area reads that press, and the area must not take it as its own.
TEST_F(CanvasTouch, APressTakenByAButtonThatClosesItsWindowIsNoPressOnTheAreaBelow) {
  TouchArea* area = MakeArea();
  engine::Transform* canvas = area->transform()->parent();
  engine::GameObject* window = engine::GameObject::CreateWith<engine::RectTransform>("Window", canvas);
  engine::GameObject* close = engine::GameObject::CreateWith<engine::RectTransform>("Close", window->transform());
  close->AddComponent<engine::Image>();
  close->AddComponent<engine::Button>()->onClick.Add([window] { window->SetActive(false); });
  int downs = 0;
  TouchArea::events().Add(this, [&](UINode& node, TouchEventType type, const TouchEventData&) {
    if (&node == area && type == TouchEventType::PointerDown) ++downs;
  });
  Frames(1);

  const glm::vec2 centre(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
  engine::Input::QueuePointerDown(centre);
  engine::Input::QueuePointerUp(centre);
  Frames(1);
  EXPECT_FALSE(window->activeSelf()) << "the click closed the window";
  EXPECT_EQ(downs, 0) << "the press was the button's";

  // The window gone, the next click is the area's.
  engine::Input::QueuePointerDown(centre);
  engine::Input::QueuePointerUp(centre);
  Frames(1);
  EXPECT_EQ(downs, 1);
  TouchArea::events().Remove(this);
  TouchArea::SetHitTest(nullptr);
}

}  // namespace
}  // namespace Framework::test
