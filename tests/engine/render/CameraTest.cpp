/*
 * Tests the camera's arithmetic without drawing: conversions between world, viewport and screen
 * points, rays, pixel sizes and which camera counts as the main one. The fixture gives each test a
 * fresh engine and a 1080 x 1920 screen, so expected pixels can be written out as numbers. Cameras
 * come from its Make, which places an object, turns it by Euler angles in degrees and sets the
 * field of view before any conversion runs.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct CameraMath : ::testing::Test {
  Engine engine;
  void SetUp() override { Screen::SetSize(1080, 1920); }
  // The screen size is set through a static call and would carry over into the next test, so it is
  // set again here.
  void TearDown() override { Screen::SetSize(540, 960); }
  Camera* Make(glm::vec3 pos, glm::vec3 euler, float fov) {
    GameObject* go = GameObject::Create("Camera");
    auto* c = go->AddComponent<Camera>();
    c->fieldOfView = fov;
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(EulerToQuat(euler));
    return c;
  }
};

TEST_F(CameraMath, ConversionsRoundTripForSeveralPoses) {
  struct Pose {
    glm::vec3 position, euler;
    float fov;
  };
  const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, 60},
                        {{0, 14, -12}, {50, 0, 0}, 60},
                        {{3, -2, 5}, {10, 135, 20}, 35},
                        {{-7, 30, 1}, {89, -45, 0}, 90}};
  const glm::vec3 viewportPoints[] = {{0.5f, 0.5f, 1.0f}, {0.95f, 0.95f, 1.0f}, {0.0f, 1.0f, 10.0f}, {0.2f, 0.7f, 55.0f}};
  for (const Pose& p : poses) {
    // The sum of the x and y angles labels a failure; it differs for each pose: 0, 50, 145 and 44.
    SCOPED_TRACE(p.euler.x + p.euler.y);
    Camera* cam = Make(p.position, p.euler, p.fov);
    for (glm::vec3 v : viewportPoints) {
      const glm::vec3 world = cam->ViewportToWorldPoint(v);
      // z is the distance in front, along the camera's forward.
      EXPECT_NEAR(glm::dot(world - p.position, cam->transform()->forward()), v.z, 1e-3f * v.z);
      // The tolerance grows with distance, as float error does: 1e-4 up to z = 1, 5.5e-3 at z =
      // 55.
      ExpectNear(cam->WorldToViewportPoint(world), v, 1e-4f * std::max(1.0f, v.z));
      const glm::vec3 screen = cam->WorldToScreenPoint(world);
      ExpectNear(screen, glm::vec3(v.x * 1080.0f, v.y * 1920.0f, v.z), 0.05f);
      ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f * v.z);
    }
    DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraMath, ViewportEdgesFollowTheVerticalFieldOfViewAndAspect) {
  Camera* cam = Make({1, 2, 3}, {0, 0, 0}, 60);
  const float d = 10.0f;
  // The field of view is the full vertical angle, so half of 60 degrees gives 10 x tan 30 = 5.77
  // up, and the portrait aspect shrinks that to 3.25 sideways.
  const float halfH = d * std::tan(glm::radians(30.0f));
  const float halfW = halfH * 1080.0f / 1920.0f;
  // Left-handed: +X is to the right on screen, +Y up, +Z away from the camera.
  ExpectNear(cam->ViewportToWorldPoint({1.0f, 1.0f, d}), glm::vec3(1 + halfW, 2 + halfH, 3 + d), 1e-4f);
  ExpectNear(cam->ViewportToWorldPoint({0.0f, 0.0f, d}), glm::vec3(1 - halfW, 2 - halfH, 3 + d), 1e-4f);
  EXPECT_GT(cam->WorldToViewportPoint({2, 2, 13}).x, 0.5f);
  EXPECT_LT(cam->WorldToViewportPoint({1, 2, -7}).z, 0.0f) << "behind the camera";
}

TEST_F(CameraMath, RayThroughTheCentrePointsAlongForwardAndStartsOnTheNearPlane) {
  Camera* cam = Make({0, 14, -12}, {50, 20, 0}, 60);
  const Ray ray = cam->ScreenPointToRay({540.0f, 960.0f});
  ExpectNear(ray.direction, cam->transform()->forward(), 1e-5f);
  EXPECT_NEAR(glm::dot(ray.origin - cam->transform()->position(), cam->transform()->forward()), cam->nearClipPlane, 1e-4f);
  // A ray through a corner passes through the world point seen there.
  const Ray corner = cam->ScreenPointToRay({1080.0f, 0.0f});
  const glm::vec3 seen = cam->ViewportToWorldPoint({1.0f, 0.0f, 20.0f});
  // The ray starts on the near plane, not at the camera, so the direction is measured from its own
  // origin.
  const glm::vec3 toSeen = glm::normalize(seen - corner.origin);
  ExpectNear(toSeen, corner.direction, 1e-4f);
}

TEST_F(CameraMath, PixelSizeFollowsTheScreenAndTheViewportRect) {
  Camera* cam = Make({0, 0, 0}, {0, 0, 0}, 60);
  EXPECT_EQ(cam->pixelWidth(), 1080);
  EXPECT_EQ(cam->pixelHeight(), 1920);
  cam->rect = {0.5f, 0.0f, 0.5f, 0.25f};
  EXPECT_EQ(cam->pixelWidth(), 540);
  EXPECT_EQ(cam->pixelHeight(), 480);
  // With a rect, screen points are offset into it.
  ExpectNear(cam->ViewportToScreenPoint({0.0f, 0.0f, 1.0f}), {540.0f, 0.0f, 1.0f}, 1e-3f);
  // The rect covers x 540 to 1080 and y 0 to 480, so its middle is (810, 240).
  ExpectNear(cam->ScreenToViewportPoint({810.0f, 240.0f, 1.0f}), {0.5f, 0.5f, 1.0f}, 1e-5f);
  Screen::SetSize(540, 960);
  EXPECT_EQ(cam->pixelWidth(), 270);
}

TEST_F(CameraMath, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = Make({0, 0, 0}, {0, 0, 0}, 60);
  Camera* second = Make({0, 0, 0}, {0, 0, 0}, 60);
  EXPECT_EQ(Camera::main(), first);
  second->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), second);
  second->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // The first camera stays inactive, so once the second is destroyed nothing is left to return,
  // and main must not hand out the destroyed one.
  second->SetEnabled(true);
  DestroyImmediate(second->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
