// Buttons, toggles and the on-screen joystick, driven by injected pointer input.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiWorld.h"

namespace engine::test {
namespace {

// Drives buttons, toggles and joysticks with injected presses, moves and releases, and checks the
// events and values that come out. Both fixtures build on UiWorld, and every test works on the one
// canvas that Controls creates with the fixture. JoystickTest adds a stick whose touch area covers
// that canvas, so a press anywhere on it reaches the stick. Screen positions are in pixels while
// sizes are in canvas units, so the expected numbers depend on the screen size in force.
class Controls : public UiWorld {
 protected:
  Canvas* canvas = MakeCanvas();
  // The middle of the 540x960 screen, where a control centred on the canvas is hit.
  static constexpr glm::vec2 kCentre{270, 480};
  void Click(glm::vec2 p) {
    Press(p);
    Release(p);
  }
};

TEST_F(Controls, AButtonRaisesOnClickOncePerClickAndOnlyWhileInteractable) {
  Image* image = MakeImage("Play", canvas->transform(), {300, 120});
  Button* button = image->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Click(kCentre);
  EXPECT_EQ(clicks, 1);
  Click(kCentre);
  EXPECT_EQ(clicks, 2);
  Press(kCentre);
  Frame();
  Frame();
  EXPECT_EQ(clicks, 2) << "holding is not clicking";
  // The click is raised by the release, however many frames the press was held.
  Release(kCentre);
  EXPECT_EQ(clicks, 3);

  button->SetInteractable(false);
  Click(kCentre);
  // Enabled again before the group is switched off, so that the next refused click can only be due
  // to the group on the parent canvas.
  button->SetInteractable(true);
  CanvasGroup* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  Click(kCentre);
  EXPECT_EQ(clicks, 3);
  group->SetInteractable(true);
  Click(kCentre);
  EXPECT_EQ(clicks, 4);
}

TEST_F(Controls, AToggleNotifiesChangesExceptWhenSetWithoutNotify) {
  Image* box = MakeImage("Sound", canvas->transform(), {120, 120});
  Image* check = MakeImage("Check", box->transform(), {80, 80});
  // The check mark lies over the middle of the box; as a raycast target it would take the click
  // meant for the toggle below it.
  check->SetRaycastTarget(false);
  Toggle* toggle = box->gameObject()->AddComponent<Toggle>();
  toggle->SetGraphic(check);
  std::vector<bool> seen;
  toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });

  ASSERT_TRUE(toggle->isOn());
  // Changes the state and the check mark but raises no event, which lets code load a stored
  // setting without reacting to it as a user's choice.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled()) << "the check mark follows the state";
  EXPECT_TRUE(seen.empty());

  toggle->SetIsOn(false);  // no change, no notification
  EXPECT_TRUE(seen.empty());
  toggle->SetIsOn(true);
  EXPECT_EQ(seen, (std::vector<bool>{true}));
  EXPECT_TRUE(check->enabled());

  // A click flips the state through the notifying path, so a second entry is added.
  Click(kCentre);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

class JoystickTest : public Controls {
 protected:
  Joystick* MakeStick(Joystick::Mode mode) {
    GameObject* area = GameObject::CreateWith<RectTransform>("Stick", canvas->transform());
    Rt(area)->SetStretch();
    Joystick* stick = area->AddComponent<Joystick>();
    stick->SetMode(mode);
    return stick;
  }
};

// Each case presses at an offset from the ring's centre, without a move, and expects offset / 180
// clamped to length 1. For (−45, 90) that is (−0.25, 0.5), and (400, 400) is cut back to the
// diagonal unit vector.
TEST_F(JoystickTest, DirectionFollowsThePointerWithinTheRingAndDeadZone) {
  Screen::SetSize(1080, 1920);  // one pixel per canvas unit: the default ring is 180 pixels in radius
  Canvas::ForceUpdateCanvases();
  Joystick* stick = MakeStick(Joystick::Mode::Fixed);
  stick->SetDeadZone(0.1f);
  const glm::vec2 centre(540, 960);
  struct Case {
    glm::vec2 offset, direction;
  };
  const float d = std::sqrt(0.5f);
  // The dead zone applies to the length and not to each axis: (10, 10) is 14.1 pixels long and
  // gives zero. Past it the direction is not rescaled, so 19 pixels give 19 / 180 and not a value
  // near 0.
  const Case cases[] = {
      {{90, 0}, {0.5f, 0}},     {{0, -180}, {0, -1}},  {{360, 0}, {1, 0}},      // clamped to the ring
      {{10, 10}, {0, 0}},       {{-17, 0}, {0, 0}},    {{-19, 0}, {-19.0f / 180, 0}},  // dead zone: 18 px
      {{400, 400}, {d, d}},     {{-45, 90}, {-0.25f, 0.5f}},
  };
  for (const Case& c : cases) {
    Press(centre + c.offset);
    const glm::vec2 got = stick->Direction();
    EXPECT_NEAR(got.x, c.direction.x, 1e-4f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(got.y, c.direction.y, 1e-4f) << c.offset.x << "," << c.offset.y;
    EXPECT_LE(glm::length(got), 1.0f + 1e-5f);
    // The knob's position is in canvas units, which equal pixels on this screen, so it sits at the
    // direction × 180.
    const glm::vec2 knob = stick->handle()->anchoredPosition();
    EXPECT_NEAR(knob.x, c.direction.x * 180, 1e-2f);
    EXPECT_NEAR(knob.y, c.direction.y * 180, 1e-2f);
    Release(centre + c.offset);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(stick->handle()->anchoredPosition(), glm::vec2(0.0f)) << "the knob goes back";
  }
}

TEST_F(JoystickTest, TheKnobFollowsADragFromTheFirstPixel) {
  Joystick* stick = MakeStick(Joystick::Mode::Fixed);  // 540x960: ring radius 90 pixels
  Press(kCentre);
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  // Half of the 90-pixel radius gives 0.5. The direction comes from the pointer's present position
  // and not from the sum of its moves, so the next move clears x.
  Move(kCentre + glm::vec2(45, 0));
  EXPECT_NEAR(stick->Direction().x, 0.5f, 1e-4f);
  Move(kCentre + glm::vec2(0, 45));
  EXPECT_NEAR(stick->Direction().x, 0.0f, 1e-4f);
  EXPECT_NEAR(stick->Direction().y, 0.5f, 1e-4f);
  Move(kCentre + glm::vec2(0, 300));  // off the ring, still held
  EXPECT_NEAR(stick->Direction().y, 1.0f, 1e-4f);
  Release(kCentre + glm::vec2(0, 300));
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, AFloatingRingJumpsToThePressAndReturnsOnRelease) {
  Joystick* stick = MakeStick(Joystick::Mode::Floating);
  const glm::vec2 rest = stick->background()->anchoredPosition();
  // Far from the ring's resting place, so the ring has to move for the press to read as zero.
  const glm::vec2 press(100, 200);
  Press(press);
  glm::vec2 c[4];
  ASSERT_TRUE(stick->background()->GetScreenCorners(c));
  // Corners 0 and 2 lie opposite each other, so their average is the ring's centre on the screen.
  EXPECT_NEAR(0.5f * (c[0].x + c[2].x), press.x, 1e-3f);
  EXPECT_NEAR(0.5f * (c[0].y + c[2].y), press.y, 1e-3f);
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  Move(press + glm::vec2(-45, 0));
  EXPECT_NEAR(stick->Direction().x, -0.5f, 1e-4f);
  Release(press + glm::vec2(-45, 0));
  EXPECT_EQ(stick->background()->anchoredPosition(), rest);
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, DisablingReleasesAndThePicturesAreDrawn) {
  Joystick* stick = MakeStick(Joystick::Mode::Fixed);
  DrawList2D list = Draw();
  ASSERT_EQ(list.quads.size(), 2u) << "ring and knob; the touch area is invisible";
  EXPECT_NE(list.quads[0].image, nullptr);
  EXPECT_NE(list.quads[1].image, nullptr);
  const Image2D& ring = *list.quads[0].image;
  // Antialiased: the ring's centre is clear, its edge partly covered.
  const auto alphaAt = [&](int x, int y) { return ring.pixels()[(size_t(y) * size_t(ring.width()) + size_t(x)) * 4 + 3]; };
  EXPECT_EQ(alphaAt(ring.width() / 2, ring.height() / 2), 0);
  bool partial = false;
  // The middle row cuts through the ring's band on both sides, so a smoothed edge must leave some
  // pixel neither clear nor opaque.
  for (int x = 0; x < ring.width(); ++x) partial |= alphaAt(x, ring.height() / 2) > 0 && alphaAt(x, ring.height() / 2) < 255;
  EXPECT_TRUE(partial);

  Press(kCentre + glm::vec2(60, 0));
  EXPECT_GT(stick->Direction().x, 0.5f);
  // Disabled while the pointer is still down: the direction has to fall to zero without waiting
  // for the release.
  stick->SetEnabled(false);
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  Release(kCentre);
}

}  // namespace
}  // namespace engine::test
