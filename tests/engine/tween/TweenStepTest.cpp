// The tween step's short paths against its full one, the order it steps tweens in, and
// frame times it cannot use.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "tests/engine/tween/TweenWorld.h"

namespace engine {
namespace {

using namespace engine::test;

TEST_F(TweenTest, PlainValueTweensMatchTheirSetterTwins) {
  struct Case {
    const char* what;
    std::function<void(Tween&)> setup;
  };
  const Case cases[] = {
      {"default ease", [](Tween&) {}},
      {"InCubic yoyo forever", [](Tween& t) { t.SetEase(Ease::InCubic).SetLoops(-1, LoopType::Yoyo); }},
      {"OutElastic with a period", [](Tween& t) { t.SetEase(Ease::OutElastic, 1.0f, 0.2f); }},
      {"OutBack, delay, 3 restarts", [](Tween& t) { t.SetEase(Ease::OutBack).SetDelay(0.1f).SetLoops(3); }},
      {"linear, unscaled", [](Tween& t) { t.SetEase(Ease::Linear).SetUpdate(true); }},
  };
  for (const Case& c : cases) {
    Probe* twin = MakeProbe("twin");
    Probe* plain = MakeProbe("plain");
    twin->value = plain->value = 2.0f;
    twin->vector = plain->vector = {1, 2, 3};
    Tween setterFloat = FloatTween(twin, -4.0f, 0.5f);
    Tween setterVector = Tweens::ToVector3(
        twin, [twin] { return twin->vector; }, [twin](glm::vec3 v) { twin->vector = v; }, {7, -1, 0}, 0.5f);
    Tween plainFloat = Tweens::To(plain, &plain->value, -4.0f, 0.5f);
    Tween plainVector = Tweens::ToVector3(plain, &plain->vector, {7, -1, 0}, 0.5f);
    for (Tween* t : {&setterFloat, &setterVector, &plainFloat, &plainVector}) c.setup(*t);
    for (int f = 0; f < 100; ++f) {
      if (f == 40) {
        plainFloat.Restart();
        setterFloat.Restart();
      }
      Frames(1);
      ASSERT_EQ(plain->value, twin->value) << c.what << ", frame " << f;
      ASSERT_EQ(plain->vector, twin->vector) << c.what << ", frame " << f;
      ASSERT_EQ(plainFloat.IsActive(), setterFloat.IsActive()) << c.what << ", frame " << f;
    }
    Tweens::KillTweensOf(twin);
    Tweens::KillTweensOf(plain);
  }

  // Killed as its target's, the value is never written again; a missing value is refused.
  Probe* p = MakeProbe();
  Tween t = Tweens::To(p, &p->value, 10.0f, 1.0f).SetLoops(-1);
  Frames(2);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(Tweens::To(p, static_cast<float*>(nullptr), 1.0f, 1.0f).IsActive());
  EXPECT_EQ(Tweens::KillTweensOf(p), 1);
  const float held = p->value;
  Frames(5);
  EXPECT_EQ(p->value, held);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LoopingForEverMatchesLoopingALongTime) {
  // A tween looping for ever goes on into its next loop on the step's short path; one with
  // a count of loops takes the full path at each loop's end. Both must land on the same bits.
  struct Case {
    const char* what;
    bool plain;
    std::function<void(Tween&)> setup;
  };
  const Case cases[] = {
      {"plain, default ease", true, [](Tween&) {}},
      {"setter, default ease", false, [](Tween&) {}},
      {"plain, InCubic", true, [](Tween& t) { t.SetEase(Ease::InCubic); }},
      {"setter, linear, unscaled", false, [](Tween& t) { t.SetEase(Ease::Linear).SetUpdate(true); }},
      {"plain, OutBack", true, [](Tween& t) { t.SetEase(Ease::OutBack); }},
  };
  for (const Case& c : cases) {
    for (const LoopType type : {LoopType::Yoyo, LoopType::Restart}) {
      Probe* forever = MakeProbe("forever");
      Probe* counted = MakeProbe("counted");
      forever->value = counted->value = 3.0f;
      auto make = [&](Probe* p) {
        // 0.37 s is no whole number of frames, so loops end part-way through a frame.
        return c.plain ? Tweens::To(p, &p->value, -1.5f, 0.37f) : FloatTween(p, -1.5f, 0.37f);
      };
      Tween a = make(forever), b = make(counted);
      c.setup(a.SetLoops(-1, type));
      c.setup(b.SetLoops(1000000, type));
      for (int f = 0; f < 300; ++f) {
        if (f == 100) Time::SetTimeScale(0.5f);
        if (f == 200) Time::SetTimeScale(1.0f);
        Frames(1);
        ASSERT_EQ(forever->value, counted->value) << c.what << (type == LoopType::Yoyo ? ", yoyo" : ", restart")
                                                  << ", frame " << f;
        ASSERT_EQ(a.Elapsed(), b.Elapsed()) << c.what << ", frame " << f;
      }
      EXPECT_TRUE(a.IsActive());
      Tweens::KillTweensOf(forever);
      Tweens::KillTweensOf(counted);
    }
  }
}

TEST_F(TweenTest, TweensStepInCreationOrderThroughReusedSlots) {
  Probe* p = MakeProbe();
  std::vector<std::string> done;
  // Finished tweens leave their slots to later ones, last freed first taken, so creation
  // order is not slot order; nor is it after kills close up the order.
  for (int i = 0; i < 5; ++i) FloatTween(p, 1.0f, 0.0f);
  Frames(2);
  std::vector<Tween> tweens;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
    tweens.push_back(FloatTween(p, 1.0f, 0.1f).OnComplete([&done, name] { done.push_back(name); }));
  }
  Frames(2);
  tweens[1].Kill();
  tweens[4].Kill();
  Frames(1);  // the kills are reclaimed at the end of this step
  tweens.push_back(FloatTween(p, 1.0f, 0.05f).OnComplete([&done] { done.push_back("g"); }));
  Frames(10);
  EXPECT_EQ(done, (std::vector<std::string>{"a", "c", "d", "f", "g"}));

  // Two tweens of one value, the later made on the full path: it writes last, every frame.
  float written = 0.0f;
  Tweens::To(p, &p->value, 10.0f, 1.0f);
  FloatTween(p, -10.0f, 1.0f).SetEase(Ease::InQuad);
  Tweens::To(
      p, [p] { return p->value; },
      [p, &written](float v) {
        written = v;
        p->value = v;
      },
      -10.0f, 1.0f);
  for (int f = 0; f < 20; ++f) {
    Frames(1);
    ASSERT_EQ(p->value, written) << "frame " << f;
  }
  Tweens::KillTweensOf(p);
}

TEST_F(TweenTest, FrameTimesBelowZeroOrNotANumberMoveNothing) {
  Probe* plain = MakeProbe("plain");
  Probe* setter = MakeProbe("setter");
  Tween a = Tweens::To(plain, &plain->value, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  Tween b = FloatTween(setter, 1.0f, 1.0f).SetEase(Ease::InQuad);
  Frames(10);
  const float heldA = plain->value, heldB = setter->value;
  TweenSystem& system = engine.GetSubsystem<TweenSystem>();
  for (const float dt : {-0.5f, std::nanf(""), -INFINITY}) {
    system.Step(dt, dt);
    EXPECT_EQ(plain->value, heldA) << dt;
    EXPECT_EQ(setter->value, heldB) << dt;
  }
  EXPECT_TRUE(a.IsActive());
  Frames(60);
  EXPECT_FLOAT_EQ(setter->value, 1.0f);
  EXPECT_FALSE(b.IsActive());
  EXPECT_TRUE(std::isfinite(plain->value));
}

}  // namespace
}  // namespace engine
