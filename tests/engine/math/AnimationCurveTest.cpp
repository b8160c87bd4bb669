#include "engine/math/AnimationCurve.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationCurve, EvaluatesAsTheCurveEditorDrawsIt) {
  const float inf = std::numeric_limits<float>::infinity();
  // Flat tangents: the Hermite basis alone, s = 0.25 gives 3s² − 2s³.
  const AnimationCurve flat{{0, 0, 0, 0}, {1, 1, 0, 0}};
  // Out-tangent 2 per second over a 2-second interval: at the middle h10 = 1/8, so the
  // bump is 1/8 × 2 s × 2 = 0.5 (0.25 if the interval were ignored).
  const AnimationCurve bump{{0, 0, 0, 2}, {2, 0, 0, 0}};
  // Only the right key's in-tangent and the left key's out-tangent count.
  const AnimationCurve sides{{0, 0, 99, 0}, {1, 0, 4, 99}};
  const AnimationCurve unsorted{{2, 20, 0, 0}, {0, 0, 10, 10}, {1, 10, 10, 10}};
  const AnimationCurve stepped{{0, 1, 0, inf}, {1, 5, 0, 0}};
  const AnimationCurve single{{0.5f, 7, 3, 3}};
  const AnimationCurve empty;
  const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
  const AnimationCurve easeInOut = AnimationCurve::EaseInOut(1, 10, 3, 20);
  const AnimationCurve constant = AnimationCurve::Constant(0, 1, 0.4f);

  struct Case {
    const char* what;
    const AnimationCurve& curve;
    float time;
    float expected;
  };
  const Case cases[] = {
      {"flat at first key", flat, 0.0f, 0.0f},
      {"flat at last key", flat, 1.0f, 1.0f},
      {"flat between", flat, 0.25f, 0.15625f},
      {"flat middle", flat, 0.5f, 0.5f},
      {"before first key holds its value", flat, -3.0f, 0.0f},
      {"after last key holds its value", flat, 9.0f, 1.0f},
      {"tangent scaled by the interval", bump, 1.0f, 0.5f},
      {"right key's in-tangent", sides, 0.5f, -0.5f},
      {"keys sorted on construction", unsorted, 0.5f, 5.0f},
      {"middle key of three", unsorted, 1.0f, 10.0f},
      {"infinite tangent steps", stepped, 0.99f, 1.0f},
      {"step reaches next key", stepped, 1.0f, 5.0f},
      {"one key before", single, -1.0f, 7.0f},
      {"one key at", single, 0.5f, 7.0f},
      {"one key after", single, 4.0f, 7.0f},
      {"empty curve", empty, 0.3f, 0.0f},
      {"Linear", linear, 1.5f, 3.0f},
      {"Linear past end", linear, 3.0f, 4.0f},
      {"EaseInOut middle", easeInOut, 2.0f, 15.0f},
      {"EaseInOut quarter", easeInOut, 1.5f, 11.5625f},
      {"Constant", constant, 0.7f, 0.4f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndReplacesEqualTimes) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(1.0f, 10.0f), 0);
  EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(c.AddKey(0.5f, 3.0f), 1);
  EXPECT_EQ(c.AddKey(0.5f, 4.0f), 1);  // replaces
  ASSERT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 4.0f);
  EXPECT_FLOAT_EQ(c.endTime(), 1.0f);
  EXPECT_EQ(c.AddKey(std::nanf(""), 1.0f), -1);  // refused, curve unchanged
  EXPECT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(std::nanf("")), 0.0f);  // NaN time reads the first value
}

}  // namespace
}  // namespace engine
