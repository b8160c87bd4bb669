// The clocks: scaled and unscaled game time, real time, frame count and the stall clamp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/time/GameClock.h"
#include "engine/time/Time.h"

namespace engine::test {
namespace {

// Checks how frame times become game time, unscaled time and real time, first on a bare GameClock
// and then through Engine and the static Time functions. A table feeds equal frames to the clock
// and compares its readings with sums worked out by hand. The later tests cover unusable input, an
// outside source of real time, and Time with and without an engine. The last one sums the deltas
// that Update and FixedUpdate read, to show that they match the time those steps cover.
struct ClockCase {
  const char* name;
  float frameTime;
  float timeScale;
  int frames;
  double time;      // scaled game time after the frames
  float deltaTime;  // of the last frame
  double unscaledTime;
  double realtime;
};

// Used by the TEST_P below; the plain TEST(Clock, ...) cases share the name but not this fixture.
class Clock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(Clock, AdvancesEachClockByItsRule) {
  const ClockCase c = GetParam();
  GameClock clock;
  clock.SetTimeScale(c.timeScale);
  for (int i = 0; i < c.frames; ++i) clock.BeginFrame(c.frameTime);
  EXPECT_NEAR(clock.time(), c.time, 1e-5);
  EXPECT_NEAR(clock.deltaTime(), c.deltaTime, 1e-6);
  EXPECT_NEAR(clock.unscaledTime(), c.unscaledTime, 1e-5);
  // The frames of a case are equally long, so the unscaled delta is the total divided by their
  // number.
  EXPECT_NEAR(clock.unscaledDeltaTime(), c.unscaledTime / c.frames, 1e-6);
  EXPECT_NEAR(clock.realtimeSinceStartup(), c.realtime, 1e-5);
  EXPECT_EQ(clock.frameCount(), c.frames);
}

// The clamp comes before the scale. In "stall at half" a 1 s frame is cut to 1/3 s and then halved
// to 1/6 s, so two frames give 1/3 s of game time, 2/3 s unscaled and 2 s real. Negative and NaN
// frame times count as zero on the three clocks, but the frames are still counted.
INSTANTIATE_TEST_SUITE_P(Table, Clock,
                         ::testing::Values(ClockCase{"normal", 1.0f / 60, 1.0f, 60, 1.0, 1.0f / 60, 1.0, 1.0},
                                           ClockCase{"half", 1.0f / 60, 0.5f, 60, 0.5, 0.5f / 60, 1.0, 1.0},
                                           ClockCase{"paused", 1.0f / 60, 0.0f, 60, 0.0, 0.0f, 1.0, 1.0},
                                           ClockCase{"double", 0.02f, 2.0f, 10, 0.4, 0.04f, 0.2, 0.2},
                                           // A stall counts a third of a second of game time,
                                           // but all of it in real time.
                                           ClockCase{"stall", 2.0f, 1.0f, 3, 1.0, 1.0f / 3, 1.0, 6.0},
                                           ClockCase{"stall at half", 1.0f, 0.5f, 2, 1.0 / 3, 1.0f / 6,
                                                     2.0 / 3, 2.0},
                                           ClockCase{"backwards", -0.5f, 1.0f, 4, 0.0, 0.0f, 0.0, 0.0},
                                           ClockCase{"not a number", std::numeric_limits<float>::quiet_NaN(),
                                                     1.0f, 4, 0.0, 0.0f, 0.0, 0.0}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Test names may hold only letters, digits and underscores, so "stall
                           // at half" becomes "stall_at_half". The cast is needed because isalnum
                           // is undefined for negative char values.
                           for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

TEST(ClockBadInput, BrokenFrameTimesAndScalesLeaveTheClocksUsable) {
  GameClock clock;
  clock.BeginFrame(std::numeric_limits<float>::infinity());
  // An infinite frame counts as a stall: a third of a second of game time, while real time stays
  // finite.
  EXPECT_NEAR(clock.time(), 1.0 / 3, 1e-6);
  EXPECT_TRUE(std::isfinite(clock.realtimeSinceStartup()));
  clock.SetTimeScale(-3.0f);
  EXPECT_EQ(clock.timeScale(), 0.0f);
  clock.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(clock.timeScale(), 0.0f);
  clock.SetTimeScale(1e9f);
  EXPECT_EQ(clock.timeScale(), GameClock::kMaximumTimeScale);
  clock.SetTimeScale(1.0f);
  clock.BeginFrame(0.5f);
  // The 0.5 s frame is clamped as well, which adds a second third.
  EXPECT_NEAR(clock.time(), 2.0 / 3, 1e-6);
}

TEST(ClockBadInput, AHugeTimeScaleStillEndsTheFrame) {
  Engine engine;
  Time::SetTimeScale(1e30f);
  // The scale is capped, so the frame covers about 33.33 s; 33.33 / 0.02 gives 1666 whole steps.
  // Uncapped, the fixed steps could not catch up in any usable time.
  engine.Tick(1.0f);
  // 100 times a third of a second, in steps of 0.02 s.
  EXPECT_EQ(engine.clock().fixedStepCount(), 1666);
}

TEST(Clock, RealTimeMayComeFromOutside) {
  GameClock clock;
  double now = 42.0;
  clock.SetRealtimeSource([&now] { return now; });
  clock.BeginFrame(1.0f / 60);
  EXPECT_EQ(clock.realtimeSinceStartup(), 42.0);
  now = 43.5;
  // No frame begins between the two readings: with a source set, real time is read from it at the
  // moment of the call.
  EXPECT_EQ(clock.realtimeSinceStartup(), 43.5);
}

TEST(Clock, TimeSinceLevelLoadCountsFromTheMark) {
  GameClock clock;
  for (int i = 0; i < 30; ++i) clock.BeginFrame(1.0f / 60);
  clock.MarkLevelLoaded();
  EXPECT_EQ(clock.timeSinceLevelLoad(), 0.0);
  clock.SetTimeScale(0.5f);
  for (int i = 0; i < 30; ++i) clock.BeginFrame(1.0f / 60);
  // Counts scaled time: 30 frames at half speed give 0.25 s, on top of the 0.5 s before the mark.
  EXPECT_NEAR(clock.timeSinceLevelLoad(), 0.25, 1e-6);
  EXPECT_NEAR(clock.time(), 0.75, 1e-6);
}

TEST(TimeFacade, ReadsZeroWithNoEngineAndTheEnginesClockWithOne) {
  EXPECT_EQ(Time::Bound(), nullptr);
  EXPECT_EQ(Time::time(), 0.0);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Time::SetTimeScale(0.5f);  // nothing to set: harmless
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
  {
    Engine engine;
    EXPECT_EQ(Time::Bound(), &engine.clock());
    for (int i = 0; i < 3; ++i) engine.Tick(0.1f);
    EXPECT_EQ(Time::frameCount(), 3);
    // The frames of 0.1 s are below the clamp, so game and real time agree. The 0.5 scale set
    // while no engine existed has not carried over, or this would be 0.15.
    EXPECT_NEAR(Time::time(), 0.3, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.3, 1e-6);
  }
  EXPECT_EQ(Time::Bound(), nullptr);
}

// Adds up the deltas each step reads: in Update they must sum to the game time, in
// FixedUpdate to the time the fixed steps cover, at any time scale.
class DeltaSummer : public Behaviour {
 public:
  void Update() override {
    updateSum += Time::deltaTime();
    lastUpdateTime = Time::time();
  }
  void FixedUpdate() override {
    fixedSum += Time::deltaTime();
    fixedDeltas.push_back(Time::deltaTime());
  }
  double updateSum = 0.0;
  double fixedSum = 0.0;
  double lastUpdateTime = 0.0;
  std::vector<float> fixedDeltas;
};

TEST(TimeFacade, StepsReadDeltasThatAddUpToTheTimeTheyCover) {
  for (float scale : {1.0f, 0.5f, 2.0f, 0.25f}) {
    SCOPED_TRACE(scale);
    // A new engine for each scale starts the clock and both sums from zero.
    Engine engine;
    DeltaSummer* s = GameObject::Create("summer")->AddComponent<DeltaSummer>();
    engine.Tick(0.0f);
    Time::SetTimeScale(scale);
    for (int i = 0; i < 120; ++i) engine.Tick(1.0f / 60);
    EXPECT_NEAR(s->updateSum, Time::time(), 1e-4);
    // 120 frames of 1/60 s are 2 s unscaled, so 0.5 s at scale 0.25 and 4 s at scale 2. The scale
    // changes how many fixed steps run, not how long each one is.
    EXPECT_NEAR(s->lastUpdateTime, 2.0 * scale, 1e-4);
    ASSERT_FALSE(s->fixedDeltas.empty());
    for (float d : s->fixedDeltas)
      EXPECT_EQ(d, Time::fixedDeltaTime()) << "a fixed step is 0.02 s of game time";
    EXPECT_NEAR(s->fixedSum, engine.clock().fixedTime(), 1e-4);
    // Fixed time trails game time by the part of a step not yet filled, hence a tolerance of one
    // step.
    EXPECT_NEAR(s->fixedSum, Time::time(), 0.02);
  }
}

}  // namespace
}  // namespace engine::test
