// Random: range ends, spread of the geometric draws and reproducible seeding.
#include "engine/platform/Random.h"

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Enough draws to make the checks below sharp: the chance of missing one of ten equally likely
// values is 0.9 to the power 20000, practically zero. The fixed seeds make each run draw the same
// numbers.
constexpr int kDraws = 20000;

TEST(RandomTest, IntegerRangeExcludesItsMaximumAndReachesEveryOtherValue) {
  struct Case {
    int min, max;
  };
  // Includes ranges at both ends of int, where careless arithmetic would overflow, and {7, 8},
  // which can only give 7.
  const std::vector<Case> cases = {{0, 3}, {-5, 5}, {7, 8}, {-3, -1}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
  Random::InitState(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
      const int v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // The maximum is excluded, so the number of different values is max - min: ten for [-5, 5),
    // from -5 to 4.
    EXPECT_EQ(static_cast<long>(seen.size()), static_cast<long>(c.max) - c.min) << "a value never came up";
  }
}

TEST(RandomTest, IntegerRangeWithNoRoomReturnsItsMinimum) {
  // An empty or reversed range gives its first argument and is not swapped, unlike the float
  // version below.
  for (const auto& [min, max] : std::vector<std::pair<int, int>>{{5, 5}, {5, 2}, {0, -1}, {INT_MAX, INT_MIN}}) {
    EXPECT_EQ(Random::Range(min, max), min) << min << ", " << max;
  }
}

TEST(RandomTest, FullIntegerRangeCoversBothHalves) {
  Random::InitState(2);
  // The span of this range does not fit in an int. Of 1000 draws about 500 should be negative,
  // with a standard deviation near 16, so 400 and 600 are six deviations away.
  int negative = 0;
  for (int i = 0; i < 1000; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative += v < 0;
  }
  EXPECT_GT(negative, 400);
  EXPECT_LT(negative, 600);
}

TEST(RandomTest, FloatRangeStaysWithinItsEndsInEitherOrder) {
  struct Case {
    float min, max;
  };
  const std::vector<Case> cases = {{0.0f, 1.0f}, {-2.5f, 7.0f}, {3.0f, 3.0f}, {10.0f, -10.0f}, {1e-7f, 2e-7f}};
  Random::InitState(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << "]");
    const float lo = std::fmin(c.min, c.max);
    const float hi = std::fmax(c.min, c.max);
    // Each starts at the opposite end, so the first draw replaces both.
    float lowest = hi, highest = lo;
    for (int i = 0; i < kDraws; ++i) {
      const float v = Random::Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      lowest = std::fmin(lowest, v);
      highest = std::fmax(highest, v);
    }
    // The draws spread over the whole range, not a corner of it.
    EXPECT_LE(lowest, lo + (hi - lo) * 0.01f);
    // For {10, -10}, lo is -10 and hi is 10, so the largest draw must reach at least 9.8. With
    // equal ends both limits are that one value.
    EXPECT_GE(highest, hi - (hi - lo) * 0.01f);
  }
}

TEST(RandomTest, ValueIsWithinZeroAndOneWithAnEvenSpread) {
  Random::InitState(4);
  double sum = 0.0;
  for (int i = 0; i < kDraws; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  // The mean of 20000 even draws has a standard deviation of about 0.002, so 0.01 allows nearly
  // five.
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(RandomTest, GeometricDrawsHaveTheirShapeAndNoBias) {
  Random::InitState(5);
  // The sums are kept in double so that rounding over 20000 additions does not look like a bias.
  glm::dvec3 inSphere(0.0), onSphere(0.0), forward(0.0);
  glm::dvec2 inCircle(0.0);
  int innerHalfOfSphere = 0;  // radius below 0.5^(1/3) holds half the volume
  for (int i = 0; i < kDraws; ++i) {
    const glm::vec3 a = Random::insideUnitSphere();
    ASSERT_LE(glm::length(a), 1.0f + 1e-6f);
    inSphere += glm::dvec3(a);
    innerHalfOfSphere += glm::length(a) < std::cbrt(0.5f);

    const glm::vec3 b = Random::onUnitSphere();
    ASSERT_NEAR(glm::length(b), 1.0f, 1e-5f);
    onSphere += glm::dvec3(b);

    const glm::vec2 c = Random::insideUnitCircle();
    ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
    inCircle += glm::dvec2(c);

    const glm::quat q = Random::rotationUniform();
    ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
    // A quaternion has no direction to average, so each rotation turns the forward axis and the
    // mean of the results is checked.
    forward += glm::dvec3(q * glm::vec3(0.0f, 0.0f, 1.0f));
  }
  // Means near the centre catch draws stuck in one half or octant.
  EXPECT_LT(glm::length(inSphere / double(kDraws)), 0.02);
  // The mean of 20000 unit vectors in random directions is typically about 0.007 long, so 0.02
  // leaves room for chance but not for a lean to one side.
  EXPECT_LT(glm::length(onSphere / double(kDraws)), 0.02);
  EXPECT_LT(glm::length(inCircle / double(kDraws)), 0.02);
  EXPECT_LT(glm::length(forward / double(kDraws)), 0.02);
  // Uniform over the volume, not over the radius.
  EXPECT_NEAR(innerHalfOfSphere / double(kDraws), 0.5, 0.02);
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  // Mixes all kinds of draws, so a kind that took its numbers from a source not set by InitState
  // would break the repeat.
  auto draw = [](std::uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(-1.0f, 1.0f));
      out.push_back(Random::insideUnitSphere().x);
      out.push_back(Random::rotationUniform().w);
    }
    return out;
  };
  const auto first = draw(42);
  EXPECT_EQ(draw(42), first);
  EXPECT_NE(draw(43), first);
}

}  // namespace
}  // namespace engine
