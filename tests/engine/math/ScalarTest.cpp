/*
 * Checks the scalar helpers for interpolation, wrapping and angles against hand-worked values,
 * then the float comparison by itself. The first test calls the helpers while filling a table, so
 * its loop just compares stored results.
 */
#include "engine/math/Scalar.h"

#include <functional>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Scalar, HelpersMatchTheirDefinitions) {
  struct Case {
    const char* what;
    float actual;
    float expected;
  };
  // Angles are in degrees. A half turn comes out as +180, and LerpAngle does not wrap its result:
  // 350 + 20 × 0.5 stays 360 rather than 0.
  const Case cases[] = {
      {"Clamp01 below", Clamp01(-0.5f), 0.0f},
      {"Clamp01 above", Clamp01(1.5f), 1.0f},
      {"Lerp inside", Lerp(2.0f, 4.0f, 0.25f), 2.5f},
      {"Lerp clamps", Lerp(2.0f, 4.0f, 1.5f), 4.0f},
      {"Lerp clamps below", Lerp(2.0f, 4.0f, -1.0f), 2.0f},
      {"LerpUnclamped beyond", LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
      {"InverseLerp", InverseLerp(10.0f, 20.0f, 12.5f), 0.25f},
      {"InverseLerp reversed", InverseLerp(20.0f, 10.0f, 12.5f), 0.75f},
      {"InverseLerp clamps", InverseLerp(10.0f, 20.0f, 30.0f), 1.0f},
      {"InverseLerp empty range", InverseLerp(5.0f, 5.0f, 7.0f), 0.0f},
      {"MoveTowards step", MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
      {"MoveTowards down", MoveTowards(0.0f, -10.0f, 3.0f), -3.0f},
      {"MoveTowards arrives", MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
      {"Repeat", Repeat(7.5f, 3.0f), 1.5f},
      {"Repeat negative", Repeat(-0.5f, 3.0f), 2.5f},
      {"PingPong rising", PingPong(0.75f, 1.0f), 0.75f},
      {"PingPong falling", PingPong(1.25f, 1.0f), 0.75f},
      {"PingPong second period", PingPong(2.5f, 1.0f), 0.5f},
      {"PingPong negative", PingPong(-0.25f, 1.0f), 0.25f},
      {"DeltaAngle across 0", DeltaAngle(350.0f, 10.0f), 20.0f},
      {"DeltaAngle backwards", DeltaAngle(10.0f, 350.0f), -20.0f},
      {"DeltaAngle half turn", DeltaAngle(0.0f, 180.0f), 180.0f},
      {"DeltaAngle many turns", DeltaAngle(0.0f, 725.0f), 5.0f},
      {"LerpAngle short way", LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
  };
  // The tolerance is absolute; floats near 360 lie about 3e-5 apart, so that row has to match
  // exactly.
  for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.what;
}

TEST(Scalar, ApproximatelyScalesWithMagnitude) {
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  // The gap of 0.5 passes here though 0.001 fails near 1, so no single fixed tolerance fits both.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));  // within float rounding at that size
  EXPECT_FALSE(Approximately(0.0f, 1e-6f));
  // With a purely relative tolerance, a strict test would become 0 < 0 and fail.
  EXPECT_TRUE(Approximately(0.0f, 0.0f));
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
}

}  // namespace
}  // namespace engine
