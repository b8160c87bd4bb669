// Camera control: screen fractions and pixels (a missing camera or an empty view answers 0),
// moves and turns at once or smooth, ignored or overriding, on the game or the real clock,
// the reset, and the current controller held weakly with the main camera as fall-back.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/services/CameraController.h"
#include "game/services/CameraManager.h"

namespace {

using Tarnkit::CameraController;
using Tarnkit::CameraManager;

// Each test gets its own engine with a rig at (1, 2, 3), a camera on a child of that rig and the
// controller on the rig itself. The controller moves the rig, and the camera follows as its child,
// so the tests read positions from the rig.
class CameraControlTest : public ::testing::Test {
 protected:
  // Thirty ticks make one second, so a one-second move is still running after 5 frames and over
  // after 40.
  static constexpr float kFrame = 1.0f / 30.0f;
  engine::Engine engine;
  engine::GameObject* rig = nullptr;
  engine::Camera* camera = nullptr;
  CameraController* controller = nullptr;

  // The order matters: the rig's position and its child camera must be in place before the
  // controller is added, because the first test expects both cam and startPosition to be filled
  // without a single tick.
  CameraControlTest() {
    engine::Screen::SetSize(1080, 1920);
    rig = engine::GameObject::Create("Rig");
    rig->transform()->SetPosition({1.0f, 2.0f, 3.0f});
    camera = engine::GameObject::Create("Camera", rig->transform())->AddComponent<engine::Camera>();
    controller = rig->AddComponent<CameraController>();
  }
  // The time scale is global and would outlive a test that paused the game, so it is put back
  // after each one.
  ~CameraControlTest() override { engine::Time::SetTimeScale(1.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  glm::vec3 at() const { return rig->transform()->position(); }
};

TEST_F(CameraControlTest, RatiosAndPixelsConvertAndAnEmptyViewOrNoCameraAnswersZero) {
  EXPECT_EQ(controller->cam.get(), camera) << "found on the rig's child";
  EXPECT_EQ(controller->startPosition, glm::vec3(1.0f, 2.0f, 3.0f));
  struct Case {
    glm::vec4 rect;  // the camera's part of the screen
    glm::vec2 ratio, pixels;
  };
  // The pixels are the ratio times the camera's share of the 1080x1920 screen. With a half-size
  // rect the view is 540x960, so (0.5, 0.5) gives (270, 480).
  const Case cases[] = {
      {{0.0f, 0.0f, 1.0f, 1.0f}, {0.5f, 0.25f}, {540.0f, 480.0f}},
      {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f}, {1080.0f, 1920.0f}},
      {{0.0f, 0.0f, 0.5f, 0.5f}, {0.5f, 0.5f}, {270.0f, 480.0f}},
  };
  for (const Case& c : cases) {
    camera->rect = c.rect;
    EXPECT_EQ(controller->RatioToPixelPosition(c.ratio), c.pixels) << c.rect.z;
    // The way back must give the ratio again. The numbers are chosen to divide exactly (270 / 540
    // = 0.5), which is why plain equality is enough.
    const glm::vec2 back = controller->PixelToRatioPosition(c.pixels);
    EXPECT_EQ(back, c.ratio) << c.rect.z;
  }
  // Dropping the reference leaves the controller without a camera. Both conversions must then
  // answer zero instead of reading through it.
  controller->cam.Reset();
  EXPECT_EQ(controller->RatioToPixelPosition({0.5f, 0.5f}), glm::vec2(0.0f));
  EXPECT_EQ(controller->PixelToRatioPosition({10.0f, 10.0f}), glm::vec2(0.0f));
}

TEST_F(CameraControlTest, ASmoothMoveIgnoresASecondRequestUnlessItOverridesAndLandsExactly) {
  // From the start at (1, 2, 3), p differs only in x and q only in z, so the axis that changes
  // tells which move is at work.
  const glm::vec3 p{10.0f, 2.0f, 3.0f}, q{1.0f, 2.0f, -20.0f};
  // The arguments are the target, smooth or at once, the duration in seconds, whether to override
  // a running move, and whether to use the real clock.
  controller->MoveCamera(p, true, 1.0f, false, false);
  Frames(1);
  const glm::vec3 after1 = at();
  EXPECT_GT(after1.x, 1.0f);
  EXPECT_LT(after1.x, 10.0f);
  controller->MoveCamera(q, true, 1.0f, false, false);  // ignored while the first runs
  // With the frame before, 41 ticks make about 1.37 s, longer than the one-second move. Had the
  // second request been queued or accepted, the rig would not stand on p.
  Frames(40);
  EXPECT_EQ(at(), p) << "the first move lands exactly on its target";
  EXPECT_FALSE(controller->positionLerp.IsRunning());

  controller->MoveCamera(q, true, 1.0f, false, false);  // a new one once the first ended
  // Five frames are a sixth of a second, so the move to q is still under way when the next request
  // comes.
  Frames(5);
  const glm::vec3 midway = at();
  EXPECT_LT(midway.z, 3.0f);
  // The rig is already below z = 3 here. A rising z on the next frame therefore shows that the new
  // move replaced the old one.
  controller->MoveCamera(p, true, 1.0f, true, false);  // overrides: heads back to p from here
  Frames(1);
  EXPECT_GT(at().z, midway.z);
  Frames(40);
  EXPECT_EQ(at(), p);
}

TEST_F(CameraControlTest, AJumpDuringASmoothMoveIsPulledOnAndResetRestoresOnlyThePosition) {
  const glm::vec3 p{10.0f, 2.0f, 3.0f}, jump{-5.0f, 0.0f, 0.0f};
  controller->MoveCamera(p, true, 1.0f, false, false);
  Frames(2);
  // A move that is not smooth is carried out even while a smooth one runs and without the override
  // flag, but it does not stop the running one. The next tick writes the position again.
  controller->MoveCamera(jump, false, 0.0f, false, false);
  EXPECT_EQ(at(), jump);
  Frames(1);
  EXPECT_NE(at(), jump) << "the running move keeps pulling";
  Frames(40);
  EXPECT_EQ(at(), p);

  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  controller->RotateCamera(turned, false, 0.0f, false, false);
  // The reset puts the rig back on startPosition, recorded when the controller was added, and
  // leaves the rotation as it is.
  controller->ResetCamera();
  EXPECT_EQ(at(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_NEAR(glm::dot(rig->transform()->rotation(), turned), 1.0f, 1e-5f) << "the turn stays";
}

TEST_F(CameraControlTest, AMoveOnTheRealClockRunsWhilePausedAndOneOnTheGameClockStands) {
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  // A scale of zero stops the game clock while the real clock goes on with each tick. The move is
  // on the first, the turn on the second.
  engine::Time::SetTimeScale(0.0f);
  controller->MoveCamera({10.0f, 2.0f, 3.0f}, true, 0.5f, false, false);
  controller->RotateCamera(turned, true, 0.5f, false, true);
  // Thirty frames are one real second, twice the half second the turn needs.
  Frames(30);
  EXPECT_EQ(at(), glm::vec3(1.0f, 2.0f, 3.0f)) << "scaled: stands still";
  // A quaternion and its negative describe the same turn, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(rig->transform()->rotation(), turned)), 1.0f, 1e-5f) << "unscaled: done";
  EXPECT_FALSE(controller->rotationLerp.IsRunning());
  EXPECT_TRUE(controller->positionLerp.IsRunning());
  engine::Time::SetTimeScale(1.0f);
  Frames(20);
  EXPECT_EQ(at(), glm::vec3(10.0f, 2.0f, 3.0f));
  // No tick follows this call: a smooth move with a duration of zero must be finished when it
  // returns.
  controller->MoveCamera({0.0f, 0.0f, 0.0f}, true, 0.0f, false, false);
  EXPECT_EQ(at(), glm::vec3(0.0f)) << "no duration: on the target at once";
}

TEST_F(CameraControlTest, TheCurrentControllerIsHeldWeaklyAndTheMainCameraStandsIn) {
  auto* manager = engine::GameObject::Create("Cameras")->AddComponent<CameraManager>();
  (void)manager;
  EXPECT_EQ(CameraManager::CurrentCameraController(), nullptr) << "no default set";
  auto* second = engine::GameObject::Create("Cameras2")->AddComponent<CameraManager>();
  second->defaultCameraController = controller;
  // The default is assigned after AddComponent, so Awake is called by hand to take it up as the
  // current controller.
  second->Awake();  // as a manager created with its default filled in
  EXPECT_EQ(CameraManager::CurrentCameraController(), controller);
  EXPECT_EQ(CameraManager::CurrentCamera(), camera);

  engine::GameObject* other = engine::GameObject::Create("Main");
  other->SetTag("MainCamera");
  auto* mainCamera = other->AddComponent<engine::Camera>();
  // Destroying the rig takes the controller and the child camera with it. The manager must then
  // answer null for the controller rather than a dangling pointer.
  engine::DestroyImmediate(rig);
  EXPECT_EQ(CameraManager::CurrentCameraController(), nullptr) << "gone with its scene";
  EXPECT_EQ(CameraManager::CurrentCamera(), mainCamera);
  engine::DestroyImmediate(other);
  EXPECT_EQ(CameraManager::CurrentCamera(), nullptr);
}

}  // namespace
