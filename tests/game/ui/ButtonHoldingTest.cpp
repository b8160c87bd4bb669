// Press-feedback buttons: the press and release scales with their timings, the idle loop,
// sliding off, the click, touches blocked after a release, and a scroll view taking over a
// press that drags; plus the style asset's reading.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "engine/time/Time.h"
#include "game/shared/JsonAsset.h"
#include "game/ui/ButtonAnimations.h"
#include "game/ui/ButtonHolding.h"
#include "tests/engine/ui/UiWorld.h"

namespace {

using engine::GameObject;

// Puts one press-feedback button on a canvas and counts its down, up and click events. Tests
// adjust style first, then call MakeButton, then drive the pointer and let frames pass. The
// counters run on through a whole test, so one that makes several buttons resets what it compares.
class ButtonHoldingTest : public engine::test::UiWorld {
 protected:
  // At 540x960 a canvas unit is half a pixel; the button's centre is pixel (270, 480).
  static constexpr glm::vec2 kCentre{270, 480};

  ButtonHoldingTest() {
    // With a straight line from 0 to 1, half the cycle's time means half its scale range, so
    // expected scales can be worked out by hand.
    style.loopCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  }
  // A 400-unit (200-pixel) square button; fields are set before its creation step.
  ButtonHolding* MakeButton(bool scroll = false, bool block = false) {
    engine::Image* face = MakeImage("Button", canvas->transform(), {400, 400});
    GameObject* go = face->gameObject();
    // While the object is inactive the component's creation step waits; SetActive(true) below runs
    // it once the style, flags and listeners are in place.
    go->SetActive(false);
    button = go->AddComponent<ButtonHolding>();
    // The button points at the fixture's style and holds no copy of it here, so the style must
    // outlive the button.
    button->data = &style;
    button->onScrollRect = scroll;
    button->blockRaycastingAfterClick = block;
    button->onDownEvent.Add([this] { ++downs; });
    button->onUpEvent.Add([this] { ++ups; });
    button->onClickEvent.Add([this] { ++clicks; });
    go->SetActive(true);
    return button;
  }
  float Scale() const { return button->transform()->localScale().x; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Adding 0.5 before the cast rounds to the nearest frame; plain truncation could drop a frame
  // when the division lands just under a whole number.
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

  engine::Canvas* canvas = MakeCanvas();
  ButtonAnimations style;
  ButtonHolding* button = nullptr;
  int downs = 0, ups = 0, clicks = 0;
};

TEST_F(ButtonHoldingTest, PressGrowsReleaseSpringsBackThenTheIdleLoopResumes) {
  MakeButton();
  Press(kCentre);
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(button->alreadyDown);
  Frames(2);
  // Strictly between rest and full size after two frames: the scale is tweened and does not jump.
  EXPECT_GT(Scale(), 1.0f);
  EXPECT_LT(Scale(), 1.1f);
  Seconds(0.1);
  EXPECT_FLOAT_EQ(Scale(), 1.1f);
  Release(kCentre);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->alreadyDown);
  Seconds(0.1);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  Seconds(0.8);
  EXPECT_FLOAT_EQ(Scale(), 1.0f) << "the loop's pause";
  // Counted from the release: 0.1 + 0.8 + 0.7 = 1.6 s, half a second into a one-second cycle that
  // began at 1.1 s. One more second gives 2.6 s, past the cycle's end at 2.1 s and inside the next
  // pause.
  Seconds(0.7);  // half way through the first cycle: 1/1.1 + 0.5 × (1.1 − 1/1.1)
  EXPECT_NEAR(Scale(), 0.5f * (1.0f / 1.1f + 1.1f), 0.02f);
  Seconds(1.0);  // the next pause holds the cycle's start value
  EXPECT_NEAR(Scale(), 1.0f / 1.1f, 1e-4f);
}

TEST_F(ButtonHoldingTest, PressScaleFollowsTheStyle) {
  const struct {
    ButtonAnimations::ScaleWay way;
    float strength;
    float pressed;
  } cases[] = {
      {ButtonAnimations::ScaleWay::Increase, 1.1f, 1.1f},
      {ButtonAnimations::ScaleWay::Decrease, 1.25f, 0.8f},
  };
  for (const auto& c : cases) {
    style.scaleWay = c.way;
    style.animStrength = c.strength;
    MakeButton();
    Press(kCentre);
    Seconds(0.15);
    EXPECT_FLOAT_EQ(Scale(), c.pressed);
    Release(kCentre);
    // The next round makes another button at the same spot, so this one is taken out of play
    // first.
    button->gameObject()->SetActive(false);
  }
}

TEST_F(ButtonHoldingTest, ASecondDownWhilePressedRaisesTheEventOnly) {
  MakeButton();
  Press(kCentre);
  Seconds(0.05);
  const engine::Tween press = button->currentTween;
  engine::PointerEventData e;
  button->OnPointerDown(e);
  EXPECT_EQ(downs, 2);
  // The handle is unchanged, so the running press tween was not restarted by the second down.
  EXPECT_EQ(button->currentTween, press);
}

TEST_F(ButtonHoldingTest, SlidingOffReleasesOnceAndDoesNotClick) {
  MakeButton();
  Press(kCentre);
  Seconds(0.15);
  Move(kCentre + glm::vec2(150, 0));  // 150 pixels: off the 200-pixel button
  EXPECT_EQ(ups, 1);
  Seconds(0.15);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  Release(kCentre + glm::vec2(150, 0));
  // Leaving the button already counted as its release; lifting the finger later must not raise the
  // event again.
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonHoldingTest, WithoutInputAnimationThePressLeavesTheIdleLoopAlone) {
  style.inputAnim = false;
  MakeButton();
  // Long enough to get past the pause and into the climbing part of the loop, so that any
  // interruption by the press would show.
  Seconds(1.5);
  const float before = Scale();
  Press(kCentre);
  Release(kCentre);
  EXPECT_EQ(ups, 1);
  Seconds(0.2);
  EXPECT_GT(Scale(), before) << "still climbing along the loop";
}

TEST_F(ButtonHoldingTest, TouchesAreBlockedForTheDelayOfGameTime) {
  MakeButton(false, true);
  engine::Image* face = button->gameObject()->GetComponent<engine::Image>();
  Press(kCentre);
  Release(kCentre);
  // The block works by turning off the face's raycastTarget, so presses pass the button by until
  // it is turned on again.
  EXPECT_FALSE(face->raycastTarget());
  Press(kCentre);
  Release(kCentre);
  EXPECT_EQ(downs, 1) << "the blocked button ignores the touch";
  engine::Time::SetTimeScale(0.0f);
  Seconds(2.0);
  EXPECT_FALSE(face->raycastTarget()) << "no game time has passed";
  engine::Time::SetTimeScale(1.0f);
  // With the clock running again, 0.9 s is too short and 1.05 s is enough, which brackets the
  // delay without depending on the exact frame.
  Seconds(0.9);
  EXPECT_FALSE(face->raycastTarget());
  Seconds(0.15);
  EXPECT_TRUE(face->raycastTarget());
}

TEST_F(ButtonHoldingTest, AScrollViewTakesAPressThatDragsFartherThanFiftyPixels) {
  const struct {
    float drag;
    int ups;
    bool stillDown;
  } cases[] = {{50.0f, 0, true}, {51.0f, 1, false}};
  // The limit is exclusive: a drag of exactly 50 pixels keeps the press, 51 gives it up. Both stay
  // within the button's 100-pixel half height, so sliding off cannot be the cause.
  for (const auto& c : cases) {
    ups = 0;
    MakeButton(true);
    engine::Image* face = button->gameObject()->GetComponent<engine::Image>();
    Press(kCentre);
    Seconds(0.15);
    Move(kCentre + glm::vec2(0, c.drag));
    // The drag is noticed by a check that runs with the frame, so one has to pass before the
    // result is read.
    Frames(1);
    EXPECT_EQ(ups, c.ups) << c.drag;
    EXPECT_EQ(button->alreadyDown, c.stillDown) << c.drag;
    EXPECT_EQ(face->raycastTarget(), c.stillDown) << c.drag;
    Release(kCentre + glm::vec2(0, c.drag));
    // One up event in both cases: at 50 pixels it comes from this release, at 51 it came from the
    // takeover and the release adds none.
    EXPECT_EQ(ups, 1) << c.drag;
    button->gameObject()->SetActive(false);
  }
}

TEST_F(ButtonHoldingTest, AWatchEndsWithItsPress) {
  MakeButton(true);
  Press(kCentre);
  Release(kCentre);
  EXPECT_EQ(ups, 1);
  // This is pixel (20, 780), about 390 pixels from the first press and outside the button. A watch
  // left over from that press would see a long drag and raise a second up event.
  Press(kCentre + glm::vec2(-250, 300));  // elsewhere, later: not this button's press
  Frames(2);
  EXPECT_EQ(ups, 1);
}

TEST_F(ButtonHoldingTest, DisablingMidPressRestsExactly) {
  MakeButton();
  Press(kCentre);
  Frames(3);
  button->SetEnabled(false);
  // Checked with no frame in between and for exact equality: disabling sets the scale back itself
  // and does not leave that to a tween.
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(button->alreadyDown);
  Seconds(0.5);
  EXPECT_EQ(Scale(), 1.0f) << "no tween left running";
}

TEST_F(ButtonHoldingTest, WithoutAStyleOnlyEventsHappen) {
  MakeButton();
  button->gameObject()->SetActive(false);
  // The style is removed while the object is inactive, so the button comes back to life without
  // one.
  button->data = nullptr;
  button->gameObject()->SetActive(true);
  Press(kCentre);
  Seconds(0.5);
  Release(kCentre);
  Seconds(2.5);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(downs + ups + clicks, 3);
}

TEST(ButtonAnimationsTest, ReadsTheStyleAndRefusesBadFields) {
  const ButtonAnimations a = ButtonAnimations::Parse(
      R"({"animStrength": 1.25, "scaleWay": "Decrease", "downEaseType": "Linear", "interval": 0.5,
          "loopCurve": [{"time": 0, "value": 0.4}, {"time": 1, "value": 0.6, "inTangent": 0.2}]})",
      "style.json");
  EXPECT_FLOAT_EQ(a.animStrength, 1.25f);
  EXPECT_EQ(a.scaleWay, ButtonAnimations::ScaleWay::Decrease);
  EXPECT_EQ(a.downEaseType, engine::Ease::Linear);
  // Fields missing from the JSON keep their defaults, here upEaseType and duration.
  EXPECT_EQ(a.upEaseType, engine::Ease::OutQuad);
  EXPECT_FLOAT_EQ(a.interval, 0.5f);
  EXPECT_FLOAT_EQ(a.duration, 1.0f);
  ASSERT_EQ(a.loopCurve.length(), 2);
  EXPECT_FLOAT_EQ(a.loopCurve.keys()[1].inTangent, 0.2f);

  const struct {
    const char* json;
    const char* field;
  } bad[] = {
      {R"({"animStrength": 0})", "animStrength"},
      {R"({"scaleWay": "Sideways"})", "scaleWay"},
      {R"({"upEaseType": "Wobble"})", "upEaseType"},
      {R"({"duration": -1})", "duration"},
      {R"({"loopCurve": [{"time": 0}]})", "loopCurve"},
      {R"({"animStrenght": 1.2})", "animStrenght"},
  };
  for (const auto& b : bad) {
    try {
      ButtonAnimations::Parse(b.json, "style.json");
      ADD_FAILURE() << b.json << " was accepted";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(b.field), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("style.json"), std::string::npos) << e.what();
    }
  }
  std::string error;
  // Unlike Parse, LoadOrDefaults does not throw for a missing file: it fills in the error text and
  // returns a usable default style.
  const ButtonAnimations fallback = ButtonAnimations::LoadOrDefaults("/nonexistent/style.json", &error);
  EXPECT_FALSE(error.empty());
  EXPECT_FLOAT_EQ(fallback.animStrength, 1.1f);
}

}  // namespace
