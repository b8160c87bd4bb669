// Camera impulses: a shake sums its impulses, runs on scaled time, decays and returns the
// camera exactly to rest, and follows a camera moved by other code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraImpulseListener.h"
#include "engine/camera/CameraImpulseSource.h"
#include "engine/camera/CameraImpulses.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace engine::test {
namespace {

// Fires impulses from a source object, steps the engine in 1/60 s frames and watches how far the
// listener moves its camera from the rest position. Impulses live in the CameraImpulses subsystem,
// which the tests query to see that finished or refused ones are gone. Comparisons with rest are
// exact on purpose: a shake must leave no rounding drift behind.
class CameraImpulseTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // Members initialise in declaration order, so the engine has to stay above cameraGo, whose
  // initialiser already creates an object.
  Engine engine;
  GameObject* cameraGo = GameObject::Create("camera");
  CameraImpulseListener* listener = nullptr;
  CameraImpulseSource* source = nullptr;
  const glm::vec3 rest{1.0f, 7.0f, -4.0f};

  CameraImpulseTest() {
    cameraGo->transform()->SetLocalPosition(rest);
    listener = cameraGo->AddComponent<CameraImpulseListener>();
    source = GameObject::Create("source")->AddComponent<CameraImpulseSource>();
    source->strength = 0.5f;
    source->duration = 0.3f;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  glm::vec3 offset() const { return cameraGo->transform()->localPosition() - rest; }
};

TEST_F(CameraImpulseTest, TheDefaultSignalShakesAlongItsVelocityAndReturnsExactlyToRest) {
  source->GenerateImpulse();
  float early = 0.0f, late = 0.0f;
  // 16 frames are about 0.27 s, just short of the 0.3 s duration, so the impulse is live
  // throughout.
  for (int i = 0; i < 16; ++i) {
    Frames(1);
    const glm::vec3 o = offset();
    EXPECT_EQ(o.x, 0.0f);
    EXPECT_EQ(o.z, 0.0f) << "only along the default velocity";
    EXPECT_LE(std::abs(o.y), 0.5f + 1e-6f) << "no larger than velocity x strength";
    (i < 5 ? early : late) = std::max(i < 5 ? early : late, std::abs(o.y));
  }
  EXPECT_GT(early, 0.2f);
  EXPECT_LT(late, early) << "decays";
  // 26 frames in all, about 0.43 s, are past the end of the impulse.
  Frames(10);
  EXPECT_EQ(cameraGo->transform()->localPosition(), rest) << "exactly at rest, not nearly";
  EXPECT_EQ(engine.GetSubsystem<CameraImpulses>().activeCount(), 0u);
}

TEST(CameraImpulseSignal, StartsAtItsVelocityAndDiesOutUnderItsEnvelope) {
  CameraImpulse i;
  i.velocity = {0, 2, 0};
  i.duration = 0.5f;
  i.frequency = 8.0f;
  EXPECT_EQ(CameraImpulses::Evaluate(i, 0.0), i.velocity);
  for (double t = 0.0; t < 0.5; t += 0.01) {
    // The limit falls as the square of the time left: halfway, at 0.25 s, it is a quarter, so at
    // most 0.5 of the velocity 2 remains.
    const double envelope = (1.0 - t / 0.5) * (1.0 - t / 0.5);
    EXPECT_LE(std::abs(CameraImpulses::Evaluate(i, t).y), 2.0 * envelope + 1e-5) << t;
  }
  EXPECT_EQ(CameraImpulses::Evaluate(i, 0.5), glm::vec3(0.0f));
  EXPECT_EQ(CameraImpulses::Evaluate(i, -0.1), glm::vec3(0.0f)) << "not before its start";
}

TEST_F(CameraImpulseTest, ImpulsesAddUpAndStandStillWhilePaused) {
  source->GenerateImpulse({1, 0, 0});
  source->GenerateImpulse({0, 0, 2});
  Frames(1);
  const glm::vec3 both = offset();
  EXPECT_GT(std::abs(both.x), 0.05f);
  // Both impulses started together, so they swing in step and z stays at twice x, like their
  // velocities.
  EXPECT_NEAR(both.z, 2.0f * both.x, 1e-4f) << "same phase, summed";

  Time::SetTimeScale(0.0f);
  // Half a second of real frames would outlast the 0.3 s impulses if they ran on unscaled time.
  Frames(30);
  EXPECT_EQ(offset(), both) << "scaled time: paused means frozen";
  Time::SetTimeScale(1.0f);
  Frames(30);
  EXPECT_EQ(cameraGo->transform()->localPosition(), rest);
}

TEST_F(CameraImpulseTest, ACameraMovedByOtherCodeShakesAboutItsNewPlace) {
  source->GenerateImpulse();
  Frames(2);
  const glm::vec3 moved{10, 2, 3};
  // The listener must take this as the new base; removing its old offset from it would leave the
  // camera beside the spot at the end.
  cameraGo->transform()->SetLocalPosition(moved);
  Frames(1);
  EXPECT_NEAR(glm::distance(cameraGo->transform()->localPosition(), moved), 0.0f, 0.5f);
  EXPECT_NE(cameraGo->transform()->localPosition(), moved) << "still shaking";
  Frames(30);
  EXPECT_EQ(cameraGo->transform()->localPosition(), moved);
}

TEST_F(CameraImpulseTest, BadImpulsesAreRefusedAndDisablingLeavesTheCameraAtRest) {
  CameraImpulses& impulses = engine.GetSubsystem<CameraImpulses>();
  source->duration = 0.0f;
  source->GenerateImpulse();
  EXPECT_EQ(impulses.activeCount(), 0u);
  source->duration = 0.3f;
  source->GenerateImpulse();
  Frames(2);
  ASSERT_NE(offset(), glm::vec3(0.0f));
  listener->SetEnabled(false);
  // No frame runs after disabling, so the offset has to be removed within SetEnabled itself.
  EXPECT_EQ(cameraGo->transform()->localPosition(), rest);
}

}  // namespace
}  // namespace engine::test
