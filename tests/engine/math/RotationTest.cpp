// Rotations in the game's axes (X right, Y up, Z forward, left-handed), Euler order Z, X, Y.
#include "engine/math/Rotation.h"

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tol = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

struct EulerCase {
  glm::vec3 euler;
  glm::vec3 input;
  glm::vec3 expected;
};

TEST(Rotation, EulerTurnsAxesAsTheLeftHandedConventionSays) {
  const EulerCase cases[] = {
      {{0, 90, 0}, kForward, kRight},             // yaw right
      {{0, -90, 0}, kForward, -kRight},
      {{90, 0, 0}, kForward, -kUp},               // pitch down
      {{0, 0, 90}, kRight, kUp},                  // roll
      {{90, 90, 0}, kRight, -kForward},           // X before Y (Y then X would give up)
      {{90, 0, 90}, kRight, kForward},            // Z before X (X then Z would give up)
      {{0, 90, 90}, kRight, kUp},                 // Z first, then yaw leaves up alone
      {{0, 180, 0}, kForward, -kForward},
  };
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(EulerToQuat(c.euler) * c.input, c.expected);
  }
}

TEST(Rotation, EulerRoundTripsToTheSameRotation) {
  const glm::vec3 cases[] = {{0, 0, 0},       {10, 20, 30},     {350, 200, 5},   {45, 300, 170},
                             {89.5f, 10, 20}, {270.5f, 40, 60}, {-30, -60, -90}, {0, 359, 0}};
  for (glm::vec3 e : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
    const glm::quat q = EulerToQuat(e);
    const glm::vec3 back = QuatToEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    EXPECT_LT(AngleBetween(EulerToQuat(back), q), 0.01f);
  }
  // Inside the principal range the angles themselves come back.
  ExpectNear(QuatToEuler(EulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-3f);
  ExpectNear(QuatToEuler(EulerToQuat({-30, -60, -90})), {330, 300, 270}, 1e-3f);
  ExpectNear(QuatToEuler(EulerToQuat({89.5f, 10, 20})), {89.5f, 10, 20}, 1e-2f);
}

TEST(Rotation, EulerAtGimbalLockKeepsTheRotation) {
  for (glm::vec3 e : {glm::vec3(90, 30, 20), glm::vec3(-90, 10, 70), glm::vec3(90, 0, 0)}) {
    const glm::quat q = EulerToQuat(e);
    const glm::vec3 back = QuatToEuler(q);
    EXPECT_FALSE(std::isnan(back.x) || std::isnan(back.y) || std::isnan(back.z));
    EXPECT_LT(AngleBetween(EulerToQuat(back), q), 0.05f);
  }
}

TEST(Rotation, LookRotationPointsForwardAlongTheDirection) {
  struct Case {
    glm::vec3 forward, up, expectedForward, expectedUp;
  };
  const Case cases[] = {
      {kForward, kUp, kForward, kUp},
      {kRight, kUp, kRight, kUp},
      {{0, 0, -3}, kUp, -kForward, kUp},
      {{1, 1, 0}, kUp, glm::normalize(glm::vec3(1, 1, 0)), glm::normalize(glm::vec3(-1, 1, 0))},
      {kForward, {0, 1, 1}, kForward, kUp},  // up is made orthogonal to forward
      {kForward, kRight, kForward, kRight},  // rolled: local Y along world X
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z);
    const glm::quat q = LookRotation(c.forward, c.up);
    ExpectNear(q * kForward, c.expectedForward);
    ExpectNear(q * kUp, c.expectedUp);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
  }
  EXPECT_LT(AngleBetween(LookRotation(kRight), EulerToQuat({0, 90, 0})), 1e-3f);
}

TEST(Rotation, LookRotationDegenerateInputsStayFinite) {
  EXPECT_LT(AngleBetween(LookRotation(glm::vec3(0.0f)), glm::quat(1, 0, 0, 0)), 1e-4f);
  for (glm::vec3 f : {glm::vec3(0, -1, 0), glm::vec3(0, 2, 0)}) {  // parallel to up
    const glm::quat q = LookRotation(f);
    ExpectNear(q * kForward, glm::normalize(f));
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
  }
  const float nan = std::nanf("");
  const glm::quat q = LookRotation(glm::vec3(nan, 0, 1));
  EXPECT_FALSE(std::isnan(q.w));
}

TEST(Rotation, SlerpAndLerpFollowTheShorterArc) {
  const glm::quat a = EulerToQuat({0, 0, 0});
  const glm::quat b = EulerToQuat({0, 90, 0});
  EXPECT_LT(AngleBetween(Slerp(a, b, 0.5f), EulerToQuat({0, 45, 0})), 1e-3f);
  EXPECT_LT(AngleBetween(Slerp(a, b, 0.25f), EulerToQuat({0, 22.5f, 0})), 1e-3f);
  EXPECT_LT(AngleBetween(Slerp(a, b, 2.0f), b), 1e-3f);  // clamped
  EXPECT_LT(AngleBetween(Slerp(a, b, -1.0f), a), 1e-3f);
  EXPECT_LT(AngleBetween(SlerpUnclamped(a, b, 2.0f), EulerToQuat({0, 180, 0})), 1e-2f);
  // -b is the same rotation as b: the path must still be the 90° one, not 270°.
  EXPECT_LT(AngleBetween(Slerp(a, -b, 0.5f), EulerToQuat({0, 45, 0})), 1e-3f);
  EXPECT_LT(AngleBetween(Lerp(a, -b, 0.5f), EulerToQuat({0, 45, 0})), 1e-3f);
  EXPECT_LT(AngleBetween(Lerp(a, b, 1.0f), b), 1e-3f);
  EXPECT_NEAR(glm::length(Lerp(a, b, 0.3f)), 1.0f, 1e-5f);
  // Nearly equal rotations take the straight-line path without NaNs.
  const glm::quat c = EulerToQuat({0, 0.01f, 0});
  EXPECT_NEAR(glm::length(Slerp(a, c, 0.5f)), 1.0f, 1e-5f);
  EXPECT_LT(AngleBetween(RotateTowards(a, b, 30.0f), EulerToQuat({0, 30, 0})), 1e-2f);
  EXPECT_LT(AngleBetween(RotateTowards(a, b, 120.0f), b), 1e-3f);
}

TEST(Rotation, RandomRotationIsUniform) {
  // A fixed generator, so the run is repeatable.
  uint32_t state = 12345u;
  auto uniform = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  const int n = 20000;
  glm::vec3 mean(0.0f);
  int nearUp = 0;
  for (int i = 0; i < n; ++i) {
    const glm::quat q = RandomRotation(uniform);
    ASSERT_NEAR(glm::length(q), 1.0f, 1e-4f);
    const glm::vec3 f = q * kForward;
    mean += f / static_cast<float>(n);
    nearUp += f.y > 0.5f ? 1 : 0;
  }
  // Uniform directions: no bias, and the cap above y = 0.5 holds a quarter of them
  // (drawing Euler angles uniformly would crowd the poles).
  EXPECT_LT(glm::length(mean), 0.03f);
  EXPECT_NEAR(static_cast<float>(nearUp) / n, 0.25f, 0.015f);
  // Out-of-range inputs are clamped, never NaN.
  EXPECT_NEAR(glm::length(RandomRotation(-1.0f, 2.0f, 0.5f)), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
