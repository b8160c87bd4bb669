// The joystick character: the stick turned into the camera's heading, the normalised stick,
// the body pushed and turned, the animator's "Velocity", and a missing body or camera.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "framework/values/Values.h"
#include "game/arena/PlayerController.h"

namespace {

// Checks PlayerController first as plain arithmetic, through the static CameraRelative, and then
// inside a running engine ticked 60 times a second. The fixture owns the stick, position and
// transform values and hands their addresses to the controller. A test writes the stick, runs
// frames, and reads the result from the body's velocity, the published position and the animator's
// parameter. The stick keeps its value until it is written again, so a push lasts through all the
// frames that follow it.
constexpr float kFrame = 1.0f / 60.0f;

TEST(PlayerControllerDirection, TheStickIsTurnedIntoTheCameraHeading) {
  struct Case {
    const char* what;
    glm::vec2 stick;
    float yaw;
    bool normalize;
    glm::vec2 expected;
  };
  // The expected pairs fit x' = x cos yaw + y sin yaw and y' = y cos yaw - x sin yaw, with y
  // standing for world Z. At 90 degrees (1, 0) gives (0, -1). Normalising (0.3, 0.4), of length
  // 0.5, gives (0.6, 0.8).
  const Case cases[] = {
      {"up with an unturned camera is forward", {0.0f, 1.0f}, 0.0f, false, {0.0f, 1.0f}},
      {"up with the camera turned 90 degrees is world +X", {0.0f, 1.0f}, 90.0f, false, {1.0f, 0.0f}},
      {"right with the camera turned 90 degrees is world -Z", {1.0f, 0.0f}, 90.0f, false, {0.0f, -1.0f}},
      {"up with the camera turned 180 degrees is backwards", {0.0f, 1.0f}, 180.0f, false, {0.0f, -1.0f}},
      {"a half push stays half without normalising", {0.0f, 0.5f}, 0.0f, false, {0.0f, 0.5f}},
      {"a half push is a full push when normalised", {0.0f, 0.5f}, 0.0f, true, {0.0f, 1.0f}},
      {"a diagonal half push normalised", {0.3f, 0.4f}, 0.0f, true, {0.6f, 0.8f}},
      {"a push of 1e-6 is no input when normalised", {1e-6f, 0.0f}, 30.0f, true, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const glm::vec2 d = PlayerController::CameraRelative(c.stick, c.yaw, c.normalize);
    EXPECT_NEAR(d.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(d.y, c.expected.y, 1e-5f);
  }
}

class CharacterWorld : public ::testing::Test {
 protected:
  CharacterWorld() {
    controller = Make(true, true);
  }

  // A camera is made only while there is none, so a second character shares the first one's. The
  // body member changes only when a body is asked for: after Make(false, ...) it still points at
  // the earlier character's.
  PlayerController* Make(bool withBody, bool withCamera) {
    if (withCamera && !camera) {
      engine::GameObject* cam = engine::GameObject::Create("Main Camera");
      cam->SetTag("MainCamera");
      camera = cam->AddComponent<engine::Camera>();
      // Only the yaw of 90 may count. If the 30 degrees of pitch shortened the push, the final
      // speed would be near 4 x cos 30 = 3.46, outside the 0.5 allowed around 4.
      cam->transform()->SetRotation(engine::EulerToQuat({30.0f, 90.0f, 0.0f}));
    }
    engine::GameObject* go = engine::GameObject::Create("Character");
    if (withBody) {
      body = go->AddComponent<engine::Rigidbody>();
      // Without gravity the whole velocity comes from the push, so its length can be compared with
      // the animator's parameter.
      body->SetUseGravity(false);
      body->SetDrag(5.0f);
    }
    auto controls = std::make_shared<engine::AnimatorController>("Character");
    controls->AddFloat(PlayerController::Velocity);
    controls->AddState("Idle", {});
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(controls);
    auto* c = go->AddComponent<PlayerController>();
    c->joystickData = &stick;
    c->playerPosition = &position;
    c->playerTransform = &published;
    c->animator = animator;
    c->speed = 20.0f;
    c->Awake();  // the fields above were set after the engine's own Awake
    return c;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  float VelocityParameter() const { return controller->animator->GetFloat(PlayerController::Velocity); }

  engine::Engine engine;
  Framework::JoystickValue stick;
  Framework::Vector3Value position;
  Framework::TransformValue published;
  engine::Camera* camera = nullptr;
  engine::Rigidbody* body = nullptr;
  PlayerController* controller = nullptr;
};

TEST_F(CharacterWorld, PushingUpMovesAlongTheCameraForwardAtABoundedSpeedAndTurnsThatWay) {
  // Read before the first frame: the transform is already published by the Awake called in Make.
  EXPECT_EQ(published.value().get(), controller->transform());
  Frames(3);
  const glm::quat start = controller->transform()->rotation();
  EXPECT_NEAR(start.w, 1.0f, 1e-5f) << "identity before the first move";

  // Normalising makes the half push a full one, which settles at 20 / 5 = 4. Left at half, it
  // would settle near 2.
  controller->normalized = true;
  stick.SetValue({{0.0f, 0.5f}});
  // Five seconds against a drag of 5 is about 25 time constants, so the speed has long levelled
  // out.
  Frames(300);
  const glm::vec3 v = body->velocity();
  EXPECT_GT(v.x, 1.0f) << "camera yaw 90: up is world +X";
  EXPECT_NEAR(v.z, 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(v), 20.0f / 5.0f, 0.5f) << "drag bounds the speed at acceleration / drag";
  EXPECT_GT(position.value().x, 5.0f) << "the position is published";
  EXPECT_NEAR(VelocityParameter(), glm::length(v), 1e-3f);
  const glm::vec3 facing = controller->transform()->forward();
  EXPECT_NEAR(facing.x, 1.0f, 1e-2f) << "turned towards its motion";

  // Released: it keeps its heading and slows down.
  stick.SetValue({{0.0f, 0.0f}});
  Frames(120);
  EXPECT_NEAR(controller->transform()->forward().x, 1.0f, 1e-2f);
  EXPECT_LT(glm::length(body->velocity()), 0.1f);
}

TEST_F(CharacterWorld, AnInactiveCharacterCoastsAndItsAnimationFollowsTheSpeed) {
  stick.SetValue({{0.0f, 1.0f}});
  Frames(60);
  controller->SetActive(false);
  // One frame passes first, so the speed compared below was read after the push ended.
  Frames(1);
  const float coasting = VelocityParameter();
  EXPECT_GT(coasting, 1.0f);
  Frames(20);
  EXPECT_LT(VelocityParameter(), coasting) << "the parameter follows the body down";
  EXPECT_GT(VelocityParameter(), 0.0f);
  Frames(300);
  EXPECT_NEAR(VelocityParameter(), 0.0f, 0.05f);
  EXPECT_EQ(controller->targetVelocity, glm::vec3(0.0f));
}

TEST_F(CharacterWorld, AMissingBodyOrCameraSkipsTheMotion) {
  PlayerController* bodiless = Make(false, true);
  stick.SetValue({{1.0f, 0.0f}});
  Frames(10);  // nothing to push: no crash, the animation reads 0
  EXPECT_EQ(bodiless->animator->GetFloat(PlayerController::Velocity), 0.0f);

  // The pointer is cleared by hand because it would dangle, and Make tests it to decide whether to
  // build a camera.
  engine::DestroyImmediate(camera->gameObject());
  camera = nullptr;
  Frames(2);  // the steps of the frame after run on the push wanted before
  // The leftover speed is removed before the position is noted, so only a new push could move the
  // body in the next 30 frames.
  body->SetVelocity(glm::vec3(0.0f));
  const glm::vec3 before = controller->transform()->position();
  Frames(30);
  EXPECT_EQ(controller->targetVelocity, glm::vec3(0.0f)) << "no camera, no heading to move by";
  EXPECT_LT(glm::distance(controller->transform()->position(), before), 1e-3f);
}

}  // namespace
