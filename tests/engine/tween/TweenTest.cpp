// Tweens driven through real engine frames: values over time, control, and lifetime.
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenWorld.h"

namespace engine {
namespace {

using namespace engine::test;

// The shape of the renderer's material as the tween helpers see it.
struct FakeMaterial {
  // The tests fill and read these maps directly; the methods below give the tweens access by
  // property name.
  std::map<std::string, glm::vec4> colors;
  std::map<std::string, float> floats;
  glm::vec4 GetColor(const std::string& n) { return colors[n]; }
  void SetColor(const std::string& n, glm::vec4 v) { colors[n] = v; }
  // A name that was not set before is inserted by operator[] and reads as 0.
  float GetFloat(const std::string& n) { return floats[n]; }
  void SetFloat(const std::string& n, float v) { floats[n] = v; }
};

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Probe* p = MakeProbe();
  FloatTween(p, 10.0f, 1.0f);
  Frames(30);
  EXPECT_NEAR(p->value, 7.5f, 1e-3f);  // 10 × 0.5 × (2 − 0.5); linear would be 5
  // One frame more than the 60 that make up a second, so a rounding shortfall in the summed steps
  // cannot leave the tween just short of its end.
  Frames(31);
  EXPECT_FLOAT_EQ(p->value, 10.0f);
}

// Each case runs a new tween from 0 to 1 on its own probe, so the value read after the given
// frames is the eased fraction itself.
TEST_F(TweenTest, EasingsShapeTheTween) {
  struct Case {
    const char* what;
    float duration;
    int frames;
    std::function<void(Tween&)> setup;
    float expected;  // fraction of the way from 0 to 1
  };
  // With both tangents zero the curve is 3u² − 2u³: at u = 0.25 that is 0.1875 − 0.03125 =
  // 0.15625.
  const AnimationCurve flat{{0, 0, 0, 0}, {1, 1, 0, 0}};
  const AnimationCurve longFlat = AnimationCurve::EaseInOut(0, 0, 2, 1);
  // The elastic cases are sampled where the swing is easy to work out. At 0.1 of the tween with a
  // period of 0.3 it is 1 + 2^−1 × sin 30° = 1.25, so an amplitude of 0.5 acts as 1; at 0.2 of it
  // with a period of 0.4 it is 1 + 2^−2 × sin 90° = 1.25. InSine half-way is 1 − cos 45°.
  const Case cases[] = {
      {"Linear", 1.0f, 15, [](Tween& t) { t.SetEase(Ease::Linear); }, 0.25f},
      {"InSine", 1.0f, 30, [](Tween& t) { t.SetEase(Ease::InSine); }, 0.29289322f},
      {"InExpo", 0.35f, 0, [](Tween& t) { t.SetEase(Ease::InExpo); }, 0.0f},
      {"InExpo end", 0.35f, 21, [](Tween& t) { t.SetEase(Ease::InExpo); }, 1.0f},
      {"OutElastic amplitude 0.5", 1.0f, 6, [](Tween& t) { t.SetEase(Ease::OutElastic, 0.5f); }, 1.25f},
      // The period is given in seconds: 0.8 s of a 2 s tween is 0.4 of it.
      {"OutElastic period", 2.0f, 24, [](Tween& t) { t.SetEase(Ease::OutElastic, 1.0f, 0.8f); }, 1.25f},
      {"curve", 1.0f, 15, [&flat](Tween& t) { t.SetEase(flat); }, 0.15625f},
      // A curve is read over its own length: 0.25 of the tween is its time 0.5.
      {"longer curve", 1.0f, 15, [&longFlat](Tween& t) { t.SetEase(longFlat); }, 0.15625f},
  };
  for (const Case& c : cases) {
    Probe* p = MakeProbe();
    Tween t = FloatTween(p, 1.0f, c.duration);
    c.setup(t);
    Frames(c.frames);
    EXPECT_NEAR(p->value, c.expected, 1e-3f) << c.what;
    // Several cases stop well before their end; killing the rest keeps those tweens from running
    // on through the later cases' frames.
    Tweens::KillTweensOf(p);
  }
}

// A tween of a plain value must follow exactly the curve of the same tween through a
// getter and a setter, over delays, loops, easings and restarts; and it dies with its target.
TEST_F(TweenTest, TransformTweensReachTheirEnds) {
  // The parent is both shifted and scaled so that world and local positions differ: the world
  // target (12, 4, 0) is local (1, 2, 0), and a tween that mixed up the two spaces would miss it.
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetLocalScale(glm::vec3(2.0f));
  struct Case {
    const char* what;
    std::function<Tween(Transform*)> start;
    // Move is checked in world space and the others in local space, so each case brings its own
    // reader.
    std::function<glm::vec3(Transform*)> read;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {"LocalMove", [](Transform* t) { return Tweens::LocalMove(t, {1, 2, 3}, 0.5f); },
       [](Transform* t) { return t->localPosition(); }, {1, 2, 3}},
      {"Move in world space", [](Transform* t) { return Tweens::Move(t, {12, 4, 0}, 0.5f); },
       [](Transform* t) { return t->position(); }, {12, 4, 0}},
      {"Scale uniform", [](Transform* t) { return Tweens::Scale(t, 3.0f, 0.5f); },
       [](Transform* t) { return t->localScale(); }, {3, 3, 3}},
      {"ScaleX alone", [](Transform* t) { return Tweens::ScaleX(t, 1.25f, 0.5f); },
       [](Transform* t) { return t->localScale(); }, {1.25f, 1, 1}},
      {"ScaleY alone", [](Transform* t) { return Tweens::ScaleY(t, 0.5f, 0.5f); },
       [](Transform* t) { return t->localScale(); }, {1, 0.5f, 1}},
      {"ScaleZ alone", [](Transform* t) { return Tweens::ScaleZ(t, 0.8f, 0.5f); },
       [](Transform* t) { return t->localScale(); }, {1, 1, 0.8f}},
  };
  for (const Case& c : cases) {
    Transform* t = GameObject::Create(c.what, parent->transform())->transform();
    bool done = false;
    // The callback refers to this iteration's flag, so the tween has to finish within the 31
    // frames run below.
    c.start(t).OnComplete([&done] { done = true; });
    // 15 frames are 0.25 s, half of each tween, so it must have neither completed nor jumped to
    // its end.
    Frames(15);
    EXPECT_FALSE(done) << c.what;
    EXPECT_NE(c.read(t), c.expected) << c.what;
    Frames(16);
    EXPECT_TRUE(done) << c.what;
    const glm::vec3 v = c.read(t);
    EXPECT_NEAR(glm::distance(v, c.expected), 0.0f, 1e-5f) << c.what << " got " << v.x << "," << v.y << "," << v.z;
  }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Transform* t = GameObject::Create("mover")->transform();
  Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f);  // the delay leaves it alone
  // Moved during the delay, so the tween has to start from 4: half-way it is at 4 + 0.5 × 6 = 7. A
  // start value read at creation would give 5.
  t->SetLocalPosition({4, 0, 0});
  Frames(45);  // 1 s: half-way through the tween
  EXPECT_NEAR(t->localPosition().x, 7.0f, 1e-3f);
}

// A punch adds a decaying offset to the scale. The test tracks the lowest and highest offset over
// the run, then checks that the end restores the start value bit for bit, so repeated punches
// cannot make the scale drift.
TEST_F(TweenTest, PunchSwingsAboutTheStartAndRestsExactlyThere) {
  struct Case {
    float elasticity;
    int vibrato;
    glm::vec3 start;
    bool swingsBelow;
  };
  const Case cases[] = {
      {1.0f, 10, glm::vec3(1.0f), true},
      {0.0f, 10, glm::vec3(1.0f), false},  // no swing back past the start
      {1.0f, 10, {2.0f, 0.5f, 1.0f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "elasticity " << c.elasticity << " start " << c.start.x);
    Transform* t = GameObject::Create("model")->transform();
    // The third case starts with a different scale on each axis, which shows that the punch is
    // added to the start value and not multiplied by it.
    t->SetLocalScale(c.start);
    Tween punch = Tweens::PunchScale(t, glm::vec3(0.1f), 0.5f, c.vibrato, c.elasticity);
    float lo = 1e9f, hi = -1e9f;
    // 29 of the punch's 30 frames, so it is still active when the loop ends.
    for (int i = 0; i < 29; ++i) {
      Frames(1);
      const float dx = t->localScale().x - c.start.x;
      lo = std::min(lo, dx);
      hi = std::max(hi, dx);
      EXPECT_NEAR(t->localScale().y - c.start.y, dx, 1e-5f);  // one push on every axis
    }
    EXPECT_TRUE(punch.IsActive());
    EXPECT_GT(hi, 0.08f);  // pushed by nearly the whole punch vector
    if (c.swingsBelow) {
      EXPECT_LT(lo, -0.05f);
    } else {
      // The small margin allows only for rounding when the start is subtracted from the scale.
      EXPECT_GE(lo, -1e-6f);
    }
    Frames(2);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(t->localScale(), c.start);  // exactly, not nearly
  }
}

// Counts how often the offset changes sign during a one-second punch. Short steps of 1/240 s are
// used so that quick swings are not stepped over.
TEST_F(TweenTest, MorePunchVibratoMeansMoreSwings) {
  auto crossings = [this](int vibrato) {
    Transform* t = GameObject::Create("model")->transform();
    Tweens::PunchScale(t, glm::vec3(0.2f), 1.0f, vibrato, 1.0f);
    int count = 0;
    // Zero means that no side has been seen yet, so the first push is not counted as a crossing.
    float previous = 0.0f;
    for (int i = 0; i < 240; ++i) {  // 4 frames per 1/60 s would be finer; 1/240 steps
      engine.Tick(1.0f / 240.0f);
      const float d = t->localScale().x - 1.0f;
      // Offsets this close to zero are ignored, and previous keeps the last clear side; otherwise
      // noise near the rest position would count as swings.
      if (std::abs(d) > 1e-4f) {
        if (previous != 0.0f && (d > 0.0f) != (previous > 0.0f)) ++count;
        previous = d;
      }
    }
    return count;
  };
  const int few = crossings(4);
  const int many = crossings(10);
  EXPECT_GE(few, 2);
  EXPECT_GT(many, few + 3);
}

TEST_F(TweenTest, RestartReplaysFromTheStartValuesIncludingTheDelay) {
  Probe* p = MakeProbe();
  p->value = 2.0f;
  // The tween runs from 2 to 4 after 30 frames of delay, so its half-way value of 3 is due at
  // frame 60.
  Tween t = FloatTween(p, 4.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  Frames(60);  // 0.5 s into the tween
  EXPECT_NEAR(p->value, 3.0f, 1e-3f);
  p->value = 100.0f;  // restart must not re-read the start
  t.Restart();
  EXPECT_FLOAT_EQ(p->value, 2.0f);  // back at the start at once
  Frames(15);
  EXPECT_FLOAT_EQ(p->value, 2.0f);  // waiting out the delay again
  // With the 15 frames above this makes 60 again: 0.5 s of delay and 0.5 s of tween.
  Frames(45);
  EXPECT_NEAR(p->value, 3.0f, 1e-3f);
  // Passing false skips the delay, so 30 frames already reach half-way; with the delay the value
  // would still be 2.
  t.Restart(false);
  Frames(30);
  EXPECT_NEAR(p->value, 3.0f, 1e-3f);  // no delay this time
}

TEST_F(TweenTest, RestartFromItsOwnCompletionLoopsForever) {
  // The idle breathing of a button: the start value comes from a getter, a curve eases it,
  // and each completion restarts the tween with its delay.
  Probe* p = MakeProbe();
  // The curve starts and ends at 0.5 and peaks at 1, so the vector runs 0.9 + 0.5 × 0.2 = 1.0, up
  // to 1.1 and back. Equal ends keep the restart from showing as a jump.
  const AnimationCurve curve{{0, 0.5f, 0, 0}, {0.5f, 1, 0, 0}, {1, 0.5f, 0, 0}};
  int completions = 0;
  // Declared before it is assigned because the completion callback captures it by reference and
  // restarts through it.
  Tween t;
  t = Tweens::ToVector3(p, [] { return glm::vec3(0.9f); }, [p](glm::vec3 v) { p->vector = v; },
                        glm::vec3(1.1f), 0.5f)
          .SetDelay(0.5f)
          .SetEase(curve)
          .OnComplete([&] {
            ++completions;
            t.Restart();
          });
  // One frame past the 0.5 s delay, when the curve has barely begun.
  Frames(31);
  EXPECT_NEAR(p->vector.x, 1.0f, 1e-2f);  // start + curve(0) × change
  // 46 frames are about 0.27 s into the 0.5 s tween, just past the peak at 0.25 s.
  Frames(15);
  EXPECT_NEAR(p->vector.x, 1.1f, 1e-2f);  // top of the curve
  Frames(140);  // to 3.1 s: cycles end at 1, 2 and 3 s
  EXPECT_EQ(completions, 3);
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(p->vector.x, 1.0f, 1e-2f);  // resting in the delay
}

// A plain kill leaves the value where it was, while Kill(true) writes the end value and raises the
// completion once. Both must drop the tween at once, with no frame in between.
TEST_F(TweenTest, KillStopsWhereItIsAndCompletesOnlyWhenAsked) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "no complete");
    Probe* p = MakeProbe();
    int called = 0;
    Tween t = FloatTween(p, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&called] { ++called; });
    Frames(30);
    const float atKill = p->value;
    t.Kill(complete);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(p->value, complete ? 1.0f : atKill);
    // Runs past the tween's original end, so a tween that was still alive would change the value
    // or call back.
    Frames(60);
    EXPECT_FLOAT_EQ(p->value, complete ? 1.0f : atKill);
    EXPECT_EQ(called, complete ? 1 : 0);
    t.Kill(true);  // a second kill reaches nothing
    EXPECT_EQ(called, complete ? 1 : 0);
  }
}

TEST_F(TweenTest, KillTweensOfStopsEveryTweenOfThatTargetOnly) {
  Transform* model = GameObject::Create("model")->transform();
  Transform* other = GameObject::Create("other")->transform();
  // The tile bounce: stretch X and Z, then settle after a delay.
  Tweens::ScaleX(model, 1.25f, 0.2f);
  Tweens::ScaleZ(model, 0.8f, 0.2f);
  // This tween is still waiting out its delay when the kill comes, and it has to be counted and
  // stopped like the two running ones.
  Tweens::Scale(model, 1.0f, 0.3f).SetDelay(0.2f).SetEase(Ease::Linear);
  Tween survivor = Tweens::Scale(other, 2.0f, 0.3f);
  Frames(6);
  EXPECT_EQ(Tweens::KillTweensOf(model), 3);
  const glm::vec3 frozen = model->localScale();
  EXPECT_GT(frozen.x, 1.0f);
  // Long enough for the delayed tween to have started and ended, and for the survivor's 0.3 s to
  // run out.
  Frames(40);
  EXPECT_EQ(model->localScale(), frozen);
  EXPECT_FALSE(survivor.IsActive());  // it finished normally
  EXPECT_FLOAT_EQ(other->localScale().x, 2.0f);
  EXPECT_EQ(Tweens::KillTweensOf(model), 0);
}

TEST_F(TweenTest, KillTweensOfCompletesInCreationOrderThroughReusedSlots) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  std::vector<std::string> done;
  // Slots freed by finished tweens are reused, so creation order is not slot order.
  FloatTween(a, 1.0f, 0.0f);
  FloatTween(b, 1.0f, 0.0f);
  Frames(2);
  FloatTween(a, 1.0f, 1.0f).OnComplete([&] { done.push_back("a1"); });
  FloatTween(b, 1.0f, 1.0f).OnComplete([&] { done.push_back("b1"); });
  FloatTween(a, 2.0f, 1.0f).OnComplete([&] {
    done.push_back("a2");
    FloatTween(a, 3.0f, 1.0f);  // made during the kill: not this call's
  });
  FloatTween(a, 4.0f, 1.0f).OnComplete([&] { done.push_back("a3"); });
  // Only the three tweens that existed at the call are counted. The one started by a2's completion
  // has to survive, although it has the same target.
  EXPECT_EQ(Tweens::KillTweensOf(a, true), 3);
  EXPECT_EQ(done, (std::vector<std::string>{"a1", "a2", "a3"}));
  // The end values are written in the same order as the completions, 1, 2 and then 4, so the
  // newest tween decides the result.
  EXPECT_FLOAT_EQ(a->value, 4.0f);
  EXPECT_EQ(Tweens::KillTweensOf(a), 1) << "the tween made by a completion";
  EXPECT_EQ(Tweens::KillTweensOf(b), 1);
  EXPECT_EQ(Tweens::KillTweensOf(b), 0);
}

TEST_F(TweenTest, BounceStretchesThenSettles) {
  Transform* model = GameObject::Create("model")->transform();
  // X and Z run at the same time on one scale vector, so each must write only its own axis or it
  // would undo the other.
  Tweens::ScaleX(model, 1.25f, 0.2f);
  Tweens::ScaleZ(model, 0.8f, 0.2f);
  Tweens::Scale(model, 1.0f, 0.3f).SetDelay(0.2f).SetEase(Ease::Linear);
  Frames(12);
  EXPECT_NEAR(model->localScale().x, 1.25f, 1e-3f);
  EXPECT_NEAR(model->localScale().z, 0.8f, 1e-3f);
  EXPECT_FLOAT_EQ(model->localScale().y, 1.0f);
  // 32 frames in all, past the 0.5 s at which the settling tween ends. It reads its start only
  // after the delay, so it leads from the stretched shape back to 1.
  Frames(20);
  EXPECT_EQ(model->localScale(), glm::vec3(1.0f));
}

TEST_F(TweenTest, TweenDiesSilentlyWithItsTarget) {
  Probe* p = MakeProbe();
  GameObject* mover = GameObject::Create("mover");
  bool probeGone = false;
  int writesAfterDeath = 0;
  int completions = 0;
  Tween floatTween = Tweens::To(
                         p, [p] { return p->value; },
                         [&, p](float v) {
                           // Once the probe is destroyed p dangles, so a late write is counted
                           // here instead of touching it.
                           if (probeGone) {
                             ++writesAfterDeath;
                             return;
                           }
                           p->value = v;
                         },
                         1.0f, 1.0f)
                         .OnComplete([&] { ++completions; });
  Tween moveTween = Tweens::LocalMove(mover->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  Frames(10);
  // Set before the destruction, so that a write made while the probe is being destroyed is counted
  // too.
  probeGone = true;
  DestroyImmediate(p->gameObject());
  Destroy(mover);  // deferred: gone at the end of this frame
  // Well past the one-second duration, when a surviving tween would have written and completed.
  Frames(90);
  EXPECT_EQ(writesAfterDeath, 0);
  EXPECT_EQ(completions, 0);
  for (Tween* t : {&floatTween, &moveTween}) {
    EXPECT_FALSE(t->IsActive());
    // Every call on a dead handle is harmless.
    t->SetEase(Ease::Linear).SetDelay(1).SetLoops(2).SetUpdate(true).OnComplete([&] { ++completions; });
    t->Restart();
    t->Pause();
    t->Play();
    t->Kill(true);
  }
  // Gives a tween wrongly revived by the calls above the chance to run and show up in the
  // counters.
  Frames(5);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(engine.GetSubsystem<TweenSystem>().activeCount(), 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
  Probe* scaled = MakeProbe("scaled");
  Probe* unscaled = MakeProbe("unscaled");
  FloatTween(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
  FloatTween(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  Frames(15);
  // Both tweens are at 0.25 here. The next 30 frames add 0.5 s of unscaled time and nothing to the
  // scaled one.
  Time::SetTimeScale(0.0f);
  Frames(30);
  EXPECT_NEAR(scaled->value, 0.25f, 1e-3f);
  EXPECT_NEAR(unscaled->value, 0.75f, 1e-3f);
  Time::SetTimeScale(1.0f);
  Frames(15);
  EXPECT_NEAR(scaled->value, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(unscaled->value, 1.0f);
}

TEST_F(TweenTest, StaleHandleNeverReachesTheTweenReusingItsSlot) {
  Probe* p = MakeProbe();
  Tween first = FloatTween(p, 1.0f, 0.1f);
  Frames(10);
  ASSERT_FALSE(first.IsActive());
  Tween second = FloatTween(p, 5.0f, 0.5f);
  // Each of these calls would show if it reached the second tween: it would be stopped, rewound or
  // given another ease.
  first.Kill();
  first.Restart();
  first.SetEase(Ease::InExpo);
  EXPECT_TRUE(second.IsActive());
  // Handles have to differ even when they name the same slot, otherwise an old one would pass for
  // the new one.
  EXPECT_NE(first, second);
  Frames(31);
  EXPECT_FLOAT_EQ(p->value, 5.0f);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  Probe* c = MakeProbe("c");
  Tween follow;
  Tween victim = FloatTween(c, 1.0f, 10.0f);
  // Declared first and assigned after, so that the callback can refer to its own tween.
  Tween first;
  first = FloatTween(a, 1.0f, 0.1f).OnComplete([&] {
    first.Kill();   // killing itself inside its own callback
    victim.Kill();  // and another one
    follow = FloatTween(b, 1.0f, 0.5f).SetEase(Ease::Linear);
    // The long delay keeps these tweens from writing to b during the test, so follow alone sets
    // its value.
    for (int i = 0; i < 100; ++i) FloatTween(b, 0.0f, 100.0f).SetDelay(1000);  // storage grows mid-step
  });
  Frames(6);
  ASSERT_TRUE(follow.IsActive());
  EXPECT_FLOAT_EQ(follow.Elapsed(), 0.0f);  // made during the step: starts at the next
  EXPECT_FALSE(victim.IsActive());
  // 15 frames are half of follow's 0.5 s, counted from the step after the one that created it.
  Frames(15);
  EXPECT_NEAR(b->value, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(a->value, 1.0f);
}

// Each loop lasts 30 frames. A yoyo runs every second loop backwards, so an even count ends at the
// start value and an odd one at the end value.
TEST_F(TweenTest, LoopsRepeatAndYoyoComesBack) {
  struct Case {
    int loops;
    LoopType type;
    int frames;
    float expected;
  };
  const Case cases[] = {
      {2, LoopType::Yoyo, 61, 0.0f},
      {3, LoopType::Yoyo, 91, 1.0f},
      {3, LoopType::Restart, 91, 1.0f},
      {2, LoopType::Yoyo, 45, 0.5f},  // half-way back
      {2, LoopType::Restart, 45, 0.5f},
  };
  for (const Case& c : cases) {
    Probe* p = MakeProbe();
    int completions = 0;
    FloatTween(p, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    Frames(c.frames);
    EXPECT_NEAR(p->value, c.expected, 1e-3f) << c.loops << " loops, frames " << c.frames;
    // The completion belongs to the whole run and not to a single loop: 61 frames exceed 2 × 30
    // and give one call, 45 do not and give none.
    EXPECT_EQ(completions, c.frames > c.loops * 30 ? 1 : 0) << c.loops << " loops, frames " << c.frames;
    Tweens::KillTweensOf(p);  // its callback refers to this iteration's counter
  }
}

TEST_F(TweenTest, PauseHoldsTheTween) {
  Probe* p = MakeProbe();
  Tween t = FloatTween(p, 1.0f, 1.0f).SetEase(Ease::Linear);
  Frames(15);
  t.Pause();
  // A paused tween is still alive, so it stops playing but stays active.
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  Frames(30);
  EXPECT_NEAR(p->value, 0.25f, 1e-3f);
  t.Play();
  // It resumes from 0.25 and not from where the clock would have taken it, so 15 more frames give
  // 0.5.
  Frames(15);
  EXPECT_NEAR(p->value, 0.5f, 1e-3f);
}

TEST_F(TweenTest, MaterialPropertiesTweenByName) {
  GameObject* renderer = GameObject::Create("renderer");
  FakeMaterial material;
  material.floats["_ProgressBorder"] = 0.0f;
  material.colors["_FillColor"] = {0, 0, 0, 1};
  Tweens::MaterialFloat(renderer, &material, "_ProgressBorder", 1.0f, 0.3f).SetEase(Ease::InSine);
  Tweens::MaterialColor(renderer, &material, "_FillColor", {1, 0.5f, 0, 1}, 0.3f);
  // 9 of 18 frames: half-way, where InSine gives 1 − cos 45°.
  Frames(9);
  EXPECT_NEAR(material.floats["_ProgressBorder"], 0.29289322f, 1e-3f);
  Frames(10);
  EXPECT_FLOAT_EQ(material.floats["_ProgressBorder"], 1.0f);
  EXPECT_EQ(material.colors["_FillColor"], glm::vec4(1, 0.5f, 0, 1));
  // Killed through the material, and bound to the renderer's life.
  Tweens::MaterialFloat(renderer, &material, "_ProgressBorder", 0.0f, 1.0f);
  Frames(3);
  // The material counts as a target besides the renderer. Only the new tween is found, since the
  // two earlier ones have ended.
  EXPECT_EQ(Tweens::KillTweensOf(&material), 1);
  const float held = material.floats["_ProgressBorder"];
  Frames(3);
  EXPECT_FLOAT_EQ(material.floats["_ProgressBorder"], held);
}

TEST_F(TweenTest, ColourTweenReachesItsEndExactly) {
  Probe* p = MakeProbe();
  p->color = {1, 1, 1, 1};
  Tweens::ToColor(p, [p] { return p->color; }, [p](glm::vec4 c) { p->color = c; }, {0.2f, 0.4f, 0.6f, 0.0f}, 0.2f)
      .SetEase(Ease::Linear);
  // Half of the 12 frames: alpha goes from 1 to 0 and is at 0.5, red from 1 to 0.2 and is at 0.6.
  Frames(6);
  EXPECT_NEAR(p->color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(p->color.r, 0.6f, 1e-3f);
  Frames(7);
  EXPECT_EQ(p->color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(TweenTest, BadInputIsRefusedWithoutACrash) {
  testing::internal::CaptureStderr();
  // A refused tween still returns a handle, so the chained calls need no check by the caller.
  Tween none = Tweens::Scale(nullptr, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([] {});
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(Tweens::To(nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).IsActive());
  Probe* p = MakeProbe();
  EXPECT_FALSE(Tweens::To(p, nullptr, [](float) {}, 1.0f, 1.0f).IsActive());
  Transform* t = GameObject::Create("t")->transform();
  bool done = false;
  // Both bad values count as zero, so the tween reaches its end and completes in the single frame
  // run below.
  Tweens::LocalMove(t, {1, 0, 0}, -2.0f).SetDelay(std::nanf("")).OnComplete([&done] { done = true; });
  // The duration that is not a number must not spread into the scale, which is checked to be
  // exactly 1 afterwards.
  Tweens::PunchScale(t, glm::vec3(0.1f), std::nanf(""), -5, 7.0f);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no live transform"), std::string::npos) << err;
  EXPECT_NE(err.find("duration"), std::string::npos) << err;
  Frames(1);
  EXPECT_TRUE(done);  // a negative duration counts as none
  EXPECT_EQ(t->localPosition(), glm::vec3(1, 0, 0));
  EXPECT_EQ(t->localScale(), glm::vec3(1.0f));
  EXPECT_EQ(Tweens::KillTweensOf(nullptr), 0);
}

// Uses no fixture, because the fixture would create an engine.
TEST(TweenWithoutEngine, IsRefusedWithAMessage) {
  ASSERT_EQ(Engine::Current(), nullptr);
  testing::internal::CaptureStderr();
  // The target is null as well, yet the message has to be about the engine: that check comes
  // first.
  Tween t = Tweens::Scale(nullptr, 1.0f, 1.0f);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(t.IsActive());
  EXPECT_NE(err.find("no engine"), std::string::npos) << err;
  EXPECT_EQ(Tweens::KillTweensOf(&t), 0);
}

}  // namespace
}  // namespace engine
