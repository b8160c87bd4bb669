// Which transition an animator takes and when it looks again; where a looping clip is posed.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/time/Time.h"
#include "tests/engine/animation/AnimatorFixture.h"

namespace engine {
namespace {

// Which transition a frame takes: any-state ones first, then the current state's own, each
// in the order added, whatever order the states' transitions were added in between.
struct PickCase {
  const char* what;
  std::function<void(AnimatorController&)> build;  // states A, B, C, D exist; bool X, Y; triggers T, U
  std::function<void(Animator&)> set;               // before the checked frame
  int framesBefore;                                 // played in A before `set`
  const char* expected;                             // state after the checked frame
  bool tLeft, uLeft;                                // triggers still set after it
};

class AnimatorPickTest : public AnimatorTest, public testing::WithParamInterface<PickCase> {};

// A is added first and so is the state the animator starts in. The case plays framesBefore frames
// with the parameters at their defaults, then sets them and runs one frame; that frame's check is
// the one under test. The two trigger flags tell which transition was taken where the state name
// alone can't.
TEST_P(AnimatorPickTest, TakesTheFirstThatHoldsInListOrder) {
  const PickCase& k = GetParam();
  auto c = std::make_shared<AnimatorController>("pick");
  c->AddBool("X");
  c->AddBool("Y");
  c->AddTrigger("T");
  c->AddTrigger("U");
  for (const char* name : {"A", "B", "C", "D"}) c->AddState(name, Clip(name, 1.0f, true));
  // Engine messages from building and playing the case are swallowed, not checked. A capture must
  // end before another can start, so it is closed before the expectations.
  testing::internal::CaptureStderr();
  k.build(*c);
  Animator* a = Make(c);
  Frames(k.framesBefore);
  k.set(*a);
  Frames(1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(a->currentStateName(), k.expected) << k.what;
  EXPECT_EQ(a->IsTriggerSet("T"), k.tLeft) << k.what;
  EXPECT_EQ(a->IsTriggerSet("U"), k.uLeft) << k.what;
}

// Makes both bools true and both triggers set at once, so that list order, current state or exit
// time decides between transitions. A condition that wants a bool false is then the one that
// fails.
auto SetAll = [](Animator& a) {
  a.SetBool("X", true);
  a.SetBool("Y", true);
  a.SetTrigger("T");
  a.SetTrigger("U");
};

INSTANTIATE_TEST_SUITE_P(
    Order, AnimatorPickTest,
    testing::Values(
        PickCase{"an any-state one added last goes before the state's own",
                 [](AnimatorController& c) {
                   // In A with everything set, both this and the any-state one hold; the any-state
                   // one wins though it was added last, so the state is C, T is consumed and U is
                   // left.
                   c.AddTransition("A", "B").WhenBool("X", true);
                   c.AddTransition("B", "A").WhenBool("Y", true);
                   c.AddAnyStateTransition("C").WhenTrigger("T");
                 },
                 SetAll, 1, "C", false, true},
        PickCase{"the state's own in the order added, between other states' ones",
                 [](AnimatorController& c) {
                   c.AddTransition("B", "D").WhenBool("X", true);
                   // A's own list is this one, then A to B. The B and D transitions around it
                   // don't count, so C is taken although the first transition added overall reads
                   // X, which is true as well.
                   c.AddTransition("A", "C").WhenBool("Y", true);
                   c.AddTransition("D", "B").WhenBool("X", true);
                   c.AddTransition("A", "B").WhenBool("X", true);
                 },
                 SetAll, 1, "C", true, true},
        PickCase{"other states' transitions are never checked",
                 [](AnimatorController& c) {
                   c.AddTransition("B", "C").WhenBool("X", true);
                   c.AddTransition("C", "D").WhenTrigger("T");
                 },
                 SetAll, 1, "A", true, true},
        PickCase{"an any-state one into the current state is passed over for the next",
                 [](AnimatorController& c) {
                   // The animator is already in A, so this one is skipped without consuming T, and
                   // the next any-state one takes the same trigger to B.
                   c.AddAnyStateTransition("A").WhenTrigger("T");
                   c.AddAnyStateTransition("B").WhenTrigger("T");
                 },
                 SetAll, 1, "B", false, true},
        PickCase{"an any-state one into the current state allowed when it says so",
                 [](AnimatorController& c) {
                   // The state is A whether or not this is taken; U being consumed while T is left
                   // shows that it was, and that the next one wasn't.
                   c.AddAnyStateTransition("A").WhenTrigger("U").canTransitionToSelf = true;
                   c.AddAnyStateTransition("B").WhenTrigger("T");
                 },
                 SetAll, 1, "A", true, false},
        PickCase{"an exit time not reached holds back the first, the next is taken",
                 [](AnimatorController& c) {
                   // Two frames before the check put A at 0.25 s of a 1 s clip, short of exit time
                   // 1, so the second transition, which needs only X, goes through.
                   c.AddTransition("A", "B").WhenBool("X", true).AfterExitTime(1.0f);
                   c.AddTransition("A", "C").WhenBool("X", true);
                 },
                 SetAll, 2, "C", true, true},
        PickCase{"an exit time reached lets the first be taken",
                 [](AnimatorController& c) {
                   // Eight frames of 0.125 s put A at exactly 1.0 when checked; reaching the exit
                   // time is enough, and the first in the list wins.
                   c.AddTransition("A", "B").WhenBool("X", true).AfterExitTime(1.0f);
                   c.AddTransition("A", "C").WhenBool("X", true);
                 },
                 SetAll, 8, "B", true, true},
        PickCase{"only the taken transition consumes its triggers",
                 [](AnimatorController& c) {
                   // T is set but X is true, so this fails as a whole and leaves T for the next
                   // transition, which consumes both its triggers.
                   c.AddTransition("A", "B").WhenTrigger("T").WhenBool("X", false);
                   c.AddTransition("A", "C").WhenTrigger("U").WhenTrigger("T");
                 },
                 SetAll, 1, "C", false, false},
        PickCase{"nothing holds: no state change and no trigger consumed",
                 [](AnimatorController& c) {
                   c.AddTransition("A", "B").WhenTrigger("T").WhenBool("X", false);
                   // Y is false by default, so a frame played before SetAll would already take
                   // this to C. That is why this case has 0 frames before.
                   c.AddAnyStateTransition("C").WhenBool("Y", false);
                 },
                 SetAll, 0, "A", true, true},
        PickCase{"a state added after the transitions has its own",
                 [](AnimatorController& c) {
                   c.AddTransition("A", "B").WhenBool("Y", true);
                   c.AddState("E", Clip("E", 1.0f, true));
                   c.AddTransition("E", "C").WhenTrigger("T");
                 },
                 [](Animator& a) {
                   // Play moves the animator to E before the checked frame. A to B would hold
                   // there too, as Y is true, so ending in C shows that E's own list is read.
                   a.Play("E");
                   SetAll(a);
                 },
                 1, "C", false, true},
        PickCase{"a transition from an unknown state is the default state's",
                 [](AnimatorController& c) { c.AddTransition("Nowhere", "D").WhenTrigger("U"); },
                 SetAll, 1, "D", true, false}),
    [](const testing::TestParamInfo<PickCase>& info) { return "Case" + std::to_string(info.index); });

// Transitions added to a controller already played are checked from the next frame.
TEST_F(AnimatorTest, TransitionsAddedWhilePlayingAreChecked) {
  auto c = std::make_shared<AnimatorController>("live");
  c->AddBool("Go");
  c->AddState("A", Clip("a", 1.0f, true));
  c->AddState("B", Clip("b", 1.0f, true));
  Animator* a = Make(c);
  a->SetBool("Go", true);
  Frames(2);
  EXPECT_EQ(a->currentStateName(), "A");
  // The animator shares this controller with the test, so the new transition reaches it with no
  // call on the animator itself.
  c->AddTransition("A", "B").WhenBool("Go", true);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "B");
  c->AddAnyStateTransition("A").WhenBool("Go", true);
  // One frame only: in A the any-state transition would point at the current state and be passed
  // over, and A to B would hold again.
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "A");
}

// Frames where no transition held skip the next checks until something they read changes;
// each change must still be seen on the next frame.
struct ChangeCase {
  const char* what;
  // Given the controller (states A, B, C; bool X; trigger T; A→B when X; A→C on T after
  // half of A's clip) and an animator quiet in A, past that time: changes, frames, checks.
  std::function<void(AnimatorController&, Animator&, const std::function<void(int)>& frames)> script;
};

class AnimatorChangeTest : public AnimatorTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(AnimatorChangeTest, SeesEveryChangeAfterQuietFrames) {
  auto c = std::make_shared<AnimatorController>("quiet");
  c->AddBool("X");
  c->AddTrigger("T");
  c->AddState("A", Clip("a", 1.0f, true));
  c->AddState("B", Clip("b", 1.0f, true));
  c->AddState("C", Clip("c", 1.0f, true));
  c->AddTransition("A", "B").WhenBool("X", true);
  c->AddTransition("A", "C").WhenTrigger("T").AfterExitTime(0.5f);
  Animator* a = Make(c);
  // Six frames leave A at 0.75 s, past the exit time of 0.5, with X false and T unset, so no
  // transition holds.
  Frames(6);
  ASSERT_EQ(a->currentStateName(), "A");
  testing::internal::CaptureStderr();
  GetParam().script(*c, *a, [this](int n) { Frames(n); });
  testing::internal::GetCapturedStderr();
}

INSTANTIATE_TEST_SUITE_P(
    Quiet, AnimatorChangeTest,
    testing::Values(
        ChangeCase{"a bool set", [](AnimatorController&, Animator& a, const std::function<void(int)>& frames) {
                     a.SetBool("X", true);
                     frames(1);
                     EXPECT_EQ(a.currentStateName(), "B");
                   }},
        ChangeCase{"a bool set and set back between frames, then set",
                   [](AnimatorController&, Animator& a, const std::function<void(int)>& frames) {
                     a.SetBool("X", true);
                     a.SetBool("X", false);
                     frames(2);
                     EXPECT_EQ(a.currentStateName(), "A");
                     a.SetBool("X", true);
                     frames(1);
                     EXPECT_EQ(a.currentStateName(), "B");
                   }},
        ChangeCase{"a transition waiting on its exit time is taken when the time comes",
                   [](AnimatorController& c, Animator& a, const std::function<void(int)>& frames) {
                     c.AddTransition("B", "C").WhenBool("X", true).AfterExitTime(1.0f);
                     a.SetBool("X", true);
                     frames(1);
                     EXPECT_EQ(a.currentStateName(), "B");
                     frames(7);  // their checks see B played 0.125 s to 0.875 s: short of the end
                     EXPECT_EQ(a.currentStateName(), "B");
                     // B is at exactly 1.0 s in this check. No parameter has changed since X was
                     // set, so passing time alone has to bring the check back.
                     frames(1);
                     EXPECT_EQ(a.currentStateName(), "C");
                   }},
        ChangeCase{"a trigger set after the exit time passed",
                   [](AnimatorController&, Animator& a, const std::function<void(int)>& frames) {
                     // With the six frames before, A has played 2.25 s, which is 0.25 into its
                     // third pass. The trigger is still taken, so the exit time of 0.5 is measured
                     // from entering the state, not within the pass.
                     frames(12);
                     EXPECT_EQ(a.currentStateName(), "A");
                     a.SetTrigger("T");
                     frames(1);
                     EXPECT_EQ(a.currentStateName(), "C");
                     EXPECT_FALSE(a.IsTriggerSet("T"));
                   }},
        ChangeCase{"a parameter added later whose default makes a transition hold",
                   [](AnimatorController& c, Animator& a, const std::function<void(int)>& frames) {
                     c.AddTransition("A", "C").WhenBool("Late", true);
                     frames(2);  // the condition names nothing yet
                     EXPECT_EQ(a.currentStateName(), "A");
                     // The default of true makes the condition hold with no setter called, so
                     // adding a parameter must itself cause a fresh check.
                     c.AddBool("Late", true);
                     frames(1);
                     EXPECT_EQ(a.currentStateName(), "C");
                   }},
        ChangeCase{"a state played: its own transitions", [](AnimatorController& c, Animator& a,
                                                             const std::function<void(int)>& frames) {
                     c.AddTransition("B", "C").WhenBool("X", false);
                     frames(2);  // quiet again in A
                     EXPECT_EQ(a.currentStateName(), "A");
                     a.Play("B");
                     frames(1);
                     EXPECT_EQ(a.currentStateName(), "C");
                   }},
        ChangeCase{"a transition taken: the new state's checked on the next frame",
                   [](AnimatorController& c, Animator& a, const std::function<void(int)>& frames) {
                     c.AddTransition("B", "A").WhenBool("X", true).AfterExitTime(0.25f);
                     a.SetBool("X", true);
                     frames(1);
                     EXPECT_EQ(a.currentStateName(), "B");
                     frames(1);  // B played 0.125 s: held back
                     EXPECT_EQ(a.currentStateName(), "B");
                     frames(1);
                     EXPECT_EQ(a.currentStateName(), "A");
                   }},
        ChangeCase{"another controller", [](AnimatorController&, Animator& a, const std::function<void(int)>& frames) {
                     auto other = std::make_shared<AnimatorController>("other");
                     other->AddBool("X");
                     other->AddState("P", Clip("p", 1.0f, true));
                     other->AddState("Q", Clip("q", 1.0f, true));
                     other->AddTransition("P", "Q").WhenBool("X", false);
                     // The new controller has its own X, false by default, so P to Q holds on the
                     // first frame; the quiet found under the old controller mustn't carry over.
                     a.SetController(other);
                     frames(1);
                     EXPECT_EQ(a.currentStateName(), "Q");
                   }}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return "Case" + std::to_string(info.index); });

// A looping clip is posed at exactly fmod(state time, clip length), over many passes, at
// clip ends met exactly, with steps that are not binary fractions and across hitches.
struct LoopCase {
  const char* what;
  float length;
  float frame;
  int hitchEvery;  // every n-th frame runs at 40× (0: never)
};

class AnimatorLoopTest : public AnimatorTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(AnimatorLoopTest, PosesAtTheTimeWithinThePass) {
  const LoopCase& k = GetParam();
  auto c = std::make_shared<AnimatorController>("loop");
  AnimationClip clip = Clip("slide", k.length, true);
  // The model's x is the time in the pass divided by the length, so the pose shows directly which
  // time the animator used.
  const AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, k.length, 1.0f);
  clip.AddTrack("model", TrackProperty::Position).x = curve;
  c->AddState("Slide", std::move(clip));
  Animator* a = Make(c);
  Transform* model = a->transform()->Find("model");
  // A clip shorter than 0.001 s is expected to loop as if it were that long: for a length of
  // 0.00001 the remainder is taken by 0.001. The limit is a float widened to double, because the
  // comparison below is exact.
  const double length = std::max(k.length, 1e-3f);
  double played = 0.0;
  int wrong = 0;
  for (int i = 1; i <= 3000 && wrong < 5; ++i) {
    // A hitch scales one step by 40: with a 0.0161 s frame that is 0.644 s, a little over 32
    // passes of a 0.02 s clip.
    Time::SetTimeScale(k.hitchEvery > 0 && i % k.hitchEvery == 0 ? 40.0f : 1.0f);
    engine.Tick(k.frame);
    played += static_cast<double>(Time::deltaTime());
    const float expected = curve.Evaluate(static_cast<float>(std::fmod(played, length)));
    // Compared for equality, with no tolerance; the loop gives up after five wrong frames to keep
    // the output short.
    if (model->localPosition().x != expected) {
      ++wrong;
      ADD_FAILURE() << k.what << ": frame " << i << " at " << played << " s posed " << model->localPosition().x
                    << ", not " << expected;
    }
  }
  Time::SetTimeScale(1.0f);
}

// In the first case four steps make a pass, so every fourth frame ends exactly at 0.5 s and must
// show the start of the next pass, x 0 and not 1. In the third each step is longer than a pass:
// after 0.0625 s the clip of 0.05 s is posed at 0.0125 s.
INSTANTIATE_TEST_SUITE_P(
    Passes, AnimatorLoopTest,
    testing::Values(LoopCase{"steps that end passes exactly", 0.5f, 0.125f, 0},
                    LoopCase{"a length and a step with no exact binary form", 0.3f, 0.0173f, 0},
                    LoopCase{"a step longer than the clip", 0.05f, 0.0625f, 0},
                    LoopCase{"hitches of many passes", 0.02f, 0.0161f, 9},
                    LoopCase{"a clip shorter than the shortest played", 1e-5f, 0.0173f, 0}),
    [](const testing::TestParamInfo<LoopCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace engine
