// Easing functions against their textbook formulas, evaluated by hand at a few points.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Ease, MatchesTheFormulasAtSamplePoints) {
  struct Case {
    Ease ease;
    float t;
    float amplitude;
    float period;
    float expected;
  };
  const float d = kDefaultEaseOvershoot;
  const Case cases[] = {
      {Ease::Linear, 0.3f, d, 0, 0.3f},
      {Ease::InSine, 0.5f, d, 0, 0.29289322f},  // 1 − cos(π t / 2)
      {Ease::InSine, 0.2f, d, 0, 0.04894348f},
      {Ease::OutQuad, 0.5f, d, 0, 0.75f},  // t (2 − t)
      {Ease::OutQuad, 0.1f, d, 0, 0.19f},
      {Ease::Unset, 0.5f, d, 0, 0.75f},  // the default is OutQuad
      {Ease::InExpo, 0.5f, d, 0, 0.03125f},  // 2^(10 (t − 1)), exactly 0 at 0
      {Ease::InExpo, 0.9f, d, 0, 0.5f},
      {Ease::InExpo, 0.0f, d, 0, 0.0f},
      // a 2^(−10 t) sin((t − s) 2π / p) + 1; an amplitude under 1 counts as 1 with s = p / 4.
      {Ease::OutElastic, 0.1f, 0.5f, 0, 1.25f},
      {Ease::OutElastic, 0.25f, 0.5f, 0, 0.91161165f},
      {Ease::OutElastic, 0.5f, d, 0, 0.97836626f},  // s = p / 2π · asin(1 / a)
      {Ease::OutElastic, 0.2f, 1.0f, 0.4f, 1.25f},
      {Ease::OutElastic, 1.0f, 0.5f, 0, 1.0f},
      {Ease::InQuad, 0.5f, d, 0, 0.25f},
      {Ease::OutBack, 0.5f, d, 0, 1.0876975f},
      {Ease::OutBounce, 0.5f, d, 0, 0.765625f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EvaluateEase(c.ease, c.t, c.amplitude, c.period), c.expected, 1e-5f)
        << EaseName(c.ease) << " at " << c.t;
  }
}

TEST(Ease, EveryEaseRunsFromZeroToOneAndIsNamed) {
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_NEAR(EvaluateEase(e, 0.0f), 0.0f, 1e-3f) << EaseName(e);
    EXPECT_NEAR(EvaluateEase(e, 1.0f), 1.0f, 1e-3f) << EaseName(e);
    ASSERT_TRUE(EaseFromName(EaseName(e)).has_value()) << EaseName(e);
    EXPECT_EQ(*EaseFromName(EaseName(e)), e);
  }
  EXPECT_FALSE(EaseFromName("outquad").has_value());  // names compare exactly
  EXPECT_FALSE(EaseFromName("").has_value());
  EXPECT_FALSE(EaseFromName("Unset").has_value());
}

}  // namespace
}  // namespace engine
