// Particle systems and trails: their simulation on game time, and that they get drawn.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Time.h"
#include "tests/engine/render/GlContext.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Ticks the engine in whole frames. Adding 0.5 before the cast rounds to the nearest count, so a
// quotient that falls just under 12 for 0.2 s still gives 12 frames.
void RunFor(Engine& e, float seconds) {
  const int frames = static_cast<int>(seconds / kFrame + 0.5f);
  for (int i = 0; i < frames; ++i) e.Tick(kFrame);
}

// A system that emits nothing until the test sets a rate or bursts or calls Emit, with a fixed
// seed so that runs repeat. Callers have their engine built before this creates the object.
ParticleSystem* MakeSystem() {
  auto* ps = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
  ps->emissionRate = 0.0f;
  ps->startLifetime = 0.5f;
  ps->randomSeed = 42;
  return ps;
}

TEST(ParticleSystemTest, BurstsComeAtTheirTimeAndParticlesLiveTheirLifetime) {
  Engine engine;
  ParticleSystem* ps = MakeSystem();
  ps->looping = false;
  ps->duration = 1.0f;
  ps->bursts = {{0.0f, 5}, {0.25f, 7}};
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 5) << "a burst at time 0 goes out at once";
  RunFor(engine, 0.2f);
  EXPECT_EQ(ps->particleCount(), 5);
  RunFor(engine, 0.1f);
  EXPECT_EQ(ps->particleCount(), 12);
  RunFor(engine, 0.3f);  // t = 0.6: the first five have lived 0.5 s
  EXPECT_EQ(ps->particleCount(), 7);
  // Reaches t = 1.1: the second burst, born at 0.25, ran out at about 0.75, and the 1 s cycle is
  // over.
  RunFor(engine, 0.5f);  // past the end of a non-looping cycle
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystemTest, RateEmitsSteadilyAndLoopingRepeatsBursts) {
  Engine engine;
  ParticleSystem* ps = MakeSystem();
  ps->emissionRate = 20.0f;
  // Longer than the whole test, so no particle expires and the count is the number emitted so far.
  ps->startLifetime = 10.0f;
  ps->duration = 0.5f;
  ps->bursts = {{0.0f, 3}};
  ps->Play();
  RunFor(engine, 0.9f);
  // 20 per second for 0.9 s, and the burst at the start of each of the two cycles begun.
  EXPECT_NEAR(ps->particleCount(), 18 + 2 * 3, 1);
  ps->Stop();
  const int before = ps->particleCount();
  RunFor(engine, 0.5f);
  EXPECT_EQ(ps->particleCount(), before) << "stopped: no new ones, old ones fly on";
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());
}

TEST(ParticleSystemTest, RunsOnScaledTimeAndFallsUnderGravity) {
  Engine engine;
  ParticleSystem* ps = MakeSystem();
  ps->startLifetime = 5.0f;
  ps->startSpeed = 2.0f;
  ps->shapeAngle = 0.0f;
  ps->gravityModifier = 1.0f;
  ps->transform()->SetRotation(EulerToQuat({-90, 0, 0}));  // forward points up
  ps->Emit(1);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_NEAR(ps->particles()[0].velocity.y, 2.0f, 1e-4f) << "along the emitter's forward";
  Time::SetTimeScale(0.0f);
  // The engine still ticks 60 frames here; only the scaled time stands still, so the particle must
  // not move.
  RunFor(engine, 1.0f);
  EXPECT_NEAR(ps->particles()[0].position.y, 0.0f, 1e-5f) << "paused with the game clock";
  Time::SetTimeScale(1.0f);
  // After 0.5 s y is about 1 - 1.23 = -0.23 and the velocity 2 - 4.9 = -2.9, so the particle is
  // already falling.
  RunFor(engine, 0.5f);
  // Rises at 2 units/s while gravity pulls 9.81 units/s²: y = 2t - 4.9t² at t = 0.5.
  EXPECT_NEAR(ps->particles()[0].position.y, 2.0f * 0.5f - 0.5f * 9.81f * 0.25f, 0.05f);
  EXPECT_LT(ps->particles()[0].velocity.y, 0.0f);
}

// A particle starts with the start colour and size exactly and reaches the end ones over
// its life, at the age it has when drawn.
TEST(ParticleSystemTest, ColourAndSizeGoFromTheStartValuesToTheEndOnesOverALife) {
  Engine engine;
  ParticleSystem* ps = MakeSystem();
  ps->startLifetime = 1.0f;
  ps->startColor = {0.2f, 0.4f, 0.6f, 1.0f};
  ps->endColor = {1.0f, 0.0f, 0.6f, 0.0f};
  ps->startSize = 0.5f;
  ps->endSizeFactor = 3.0f;
  ps->Emit(1);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_EQ(ps->ColorOf(ps->particles()[0]), ps->startColor) << "as emitted";
  EXPECT_EQ(ps->SizeOf(ps->particles()[0]), ps->startSize);
  const struct {
    float seconds;  // lived so far
    float share;    // of its life
  } ages[] = {{0.25f, 0.25f}, {0.5f, 0.5f}, {0.9f, 0.9f}};
  float lived = 0.0f;
  for (const auto& a : ages) {
    // Simulate takes a step, not an age, so the steps are 0.25, 0.25 and 0.4 s. The ages stay
    // below the 1 s lifetime, or the particle would be gone.
    ps->Simulate(a.seconds - lived);
    lived = a.seconds;
    ASSERT_EQ(ps->particleCount(), 1);
    const ParticleSystem::Particle& p = ps->particles()[0];
    const glm::vec4 color = ps->ColorOf(p);
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(color[c], ps->startColor[c] + (ps->endColor[c] - ps->startColor[c]) * a.share, 1e-5f) << a.seconds;
    }
    // The end factor multiplies the start size: at half its life the particle measures 0.5 x (1 +
    // 2 x 0.5) = 1, at the end 1.5.
    EXPECT_NEAR(ps->SizeOf(p), 0.5f * (1.0f + 2.0f * a.share), 1e-5f) << a.seconds;
  }
}

TEST(ParticleSystemTest, PlayOnAwakeStartsOnTheFirstFrameUnlessStoppedOnCreation) {
  Engine engine;
  ParticleSystem* autoPlay = MakeSystem();
  ParticleSystem* stopped = MakeSystem();
  stopped->Stop();  // as an end-of-level effect does when it is made
  EXPECT_FALSE(autoPlay->isPlaying());
  // Automatic play begins in the first tick, not on creation, which leaves room for Stop to cancel
  // it beforehand.
  engine.Tick(kFrame);
  EXPECT_TRUE(autoPlay->isPlaying());
  EXPECT_FALSE(stopped->isPlaying());
}

TEST(TrailRendererTest, RecordsTheMovingObjectAndForgetsOldPoints) {
  Engine engine;
  GameObject* go = GameObject::Create("Bullet");
  auto* trail = go->AddComponent<TrailRenderer>();
  // This is 15 frames, so no point ages out during the ten moves below, which take 0.17 s.
  trail->time = 0.25f;
  for (int i = 0; i < 10; ++i) {
    go->transform()->SetPosition({i * 0.5f, 0, 0});
    engine.Tick(kFrame);
  }
  ASSERT_GE(trail->positionCount(), 2);
  EXPECT_EQ(trail->points().back().position, glm::vec3(4.5f, 0, 0));
  EXPECT_LT(trail->positionCount(), 11);
  // Standing still: the points age out and only the head is left.
  RunFor(engine, 0.5f);
  EXPECT_LE(trail->positionCount(), 1);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  // Moves below the minimum distance add nothing.
  trail->minVertexDistance = 1.0f;
  // Two steps of 0.1 each stay under the minimum of 1, so just one point exists after the clear.
  go->transform()->SetPosition({4.6f, 0, 0});
  engine.Tick(kFrame);
  go->transform()->SetPosition({4.7f, 0, 0});
  engine.Tick(kFrame);
  EXPECT_EQ(trail->positionCount(), 1);
}

TEST(EffectsDrawTest, ParticlesAndTrailsAreDrawnAndChangeThePicture) {
  testing_render::RenderWorld world;
  if (!world.skipReason.empty()) GTEST_SKIP() << world.skipReason;
  GameObject* camGo = GameObject::Create("Camera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->backgroundColor = {0, 0, 0, 1};
  camGo->transform()->SetPosition({0, 0, -5});
  world.render->Render();
  EXPECT_EQ(world.render->lastFrameDrawCalls(), 0);

  ParticleSystem* ps = MakeSystem();
  ps->startSpeed = 0.0f;
  ps->startSize = 2.0f;
  ps->startColor = ps->endColor = {1, 1, 1, 1};
  // With no speed and no tick before the render, the particle is still at the origin, where the
  // pixel is read.
  ps->Emit(1);
  world.render->Render();
  EXPECT_EQ(world.render->lastFrameDrawCalls(), 1);
  Image2D img;
  ASSERT_TRUE(world.render->ReadPixels(img));
  const glm::vec3 c = cam->WorldToScreenPoint({0, 0, 0});
  // Screen points and image rows both count y from the bottom, so no flip is needed; with four
  // bytes per pixel, (32, 24) in an image 64 wide gives index 6272.
  const size_t i = (static_cast<size_t>(c.y) * static_cast<size_t>(img.width()) + static_cast<size_t>(c.x)) * 4;
  EXPECT_GT(img.pixels()[i], 200) << "the dot's bright middle faces the camera";

  GameObject* bullet = GameObject::Create("Bullet");
  auto* trail = bullet->AddComponent<TrailRenderer>();
  trail->startWidth = 0.5f;
  for (int k = 0; k < 5; ++k) {
    bullet->transform()->SetPosition({-2.0f + k, 1.5f, 0});
    // Tick draws the frame itself, so no Render call follows. Five frames take 0.08 s, well within
    // the particle's 0.5 s life, so it is still there to be drawn.
    world.engine->Tick(kFrame);
  }
  EXPECT_EQ(world.render->lastFrameDrawCalls(), 2) << "the particle and the trail";
}

}  // namespace
