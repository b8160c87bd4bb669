// The animator through real engine frames: transitions, triggers, clip events, posing, pause.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "tests/engine/animation/AnimatorFixture.h"

namespace engine {
namespace {

// Idle ↔ Shoot on a bool, Hit from any state on a trigger, Hit back to Idle at its end,
// Fast on a float above 2, Slow below -2.
std::shared_ptr<AnimatorController> Soldierish() {
  auto c = std::make_shared<AnimatorController>("soldierish");
  c->AddBool("Shoot");
  c->AddFloat("Speed");
  c->AddTrigger("GetHit");
  // Added first, so it is the state an animator starts in.
  c->AddState("Idle", Clip("idle", 1.0f, true));
  c->AddState("Shoot", Clip("shoot", 0.5f, true));
  c->AddState("Hit", Clip("hit", 0.25f, false));
  c->AddState("Fast", Clip("fast", 1.0f, true));
  c->AddState("Slow", Clip("slow", 1.0f, true));
  c->AddTransition("Idle", "Shoot").WhenBool("Shoot", true);
  c->AddTransition("Shoot", "Idle").WhenBool("Shoot", false);
  c->AddAnyStateTransition("Hit").WhenTrigger("GetHit");
  // Has no condition but the time. Exit time counts clip lengths, so 1.0 of the 0.25 s clip is two
  // frames of 0.125 s.
  c->AddTransition("Hit", "Idle").AfterExitTime(1.0f);
  // Strictly greater: exactly 2.0 stays in Idle.
  c->AddTransition("Idle", "Fast").WhenGreater("Speed", 2.0f);
  c->AddTransition("Idle", "Slow").WhenLess("Speed", -2.0f);
  return c;
}

TEST_F(AnimatorTest, TransitionsFollowTheirConditions) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> set;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"defaults stay in the first state", [](Animator&) {}, "Idle"},
      {"bool equals", [](Animator& a) { a.SetBool("Shoot", true); }, "Shoot"},
      {"float greater", [](Animator& a) { a.SetFloat("Speed", 2.5f); }, "Fast"},
      {"float at the threshold is not greater", [](Animator& a) { a.SetFloat("Speed", 2.0f); }, "Idle"},
      {"float less", [](Animator& a) { a.SetFloat("Speed", -3.0f); }, "Slow"},
      {"trigger from any state", [](Animator& a) { a.SetTrigger("GetHit"); }, "Hit"},
  };
  // Each case gets a new unit; the units of earlier cases stay in the engine and play along, each
  // with its own controller and parameters.
  for (const Case& c : cases) {
    Animator* a = Make(Soldierish());
    c.set(*a);
    Frames(1);
    EXPECT_EQ(a->currentStateName(), c.expected) << c.what;
  }
}

TEST_F(AnimatorTest, BoolTurnsBackAndExitTimeWaitsForTheClipEnd) {
  Animator* a = Make(Soldierish());
  a->SetBool("Shoot", true);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Shoot");
  a->SetBool("Shoot", false);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Idle");

  a->SetTrigger("GetHit");
  Frames(1);  // enters Hit and plays 0.125 of its 0.25 s
  ASSERT_EQ(a->currentStateName(), "Hit");
  Frames(1);  // at 0.125 when checked: stays
  EXPECT_EQ(a->currentStateName(), "Hit");
  Frames(1);  // at its end when checked: back to Idle
  EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerIsConsumedOnlyByTheTransitionThatTakesIt) {
  Animator* a = Make(Soldierish());
  a->SetTrigger("GetHit");
  EXPECT_TRUE(a->IsTriggerSet("GetHit"));
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Hit");
  EXPECT_FALSE(a->IsTriggerSet("GetHit"));
  // The first of these checks sees Hit at 0.125 s, the second sees 0.25 s and leaves; the last two
  // would jump back to Hit from Idle if the trigger were still set.
  Frames(4);  // the consumed trigger does not hold the animator in Hit
  EXPECT_EQ(a->currentStateName(), "Idle");

  // A trigger no transition can use right now waits; ResetTrigger drops it.
  auto c = std::make_shared<AnimatorController>("gated");
  c->AddBool("Armed");
  c->AddTrigger("Fire");
  c->AddState("Wait", Clip("wait", 1.0f, true));
  c->AddState("Fired", Clip("fired", 1.0f, true));
  c->AddTransition("Wait", "Fired").WhenBool("Armed", true).WhenTrigger("Fire");
  Animator* g = Make(c);
  g->SetTrigger("Fire");
  Frames(3);
  EXPECT_EQ(g->currentStateName(), "Wait");
  EXPECT_TRUE(g->IsTriggerSet("Fire"));
  g->ResetTrigger("Fire");
  // Arming now would fire at once if the trigger had survived the reset, so staying in Wait proves
  // it was dropped.
  g->SetBool("Armed", true);
  Frames(1);
  EXPECT_EQ(g->currentStateName(), "Wait");
  g->SetTrigger("Fire");
  Frames(1);
  EXPECT_EQ(g->currentStateName(), "Fired");
}

TEST_F(AnimatorTest, AnyStateDoesNotReenterItsTargetUnlessAllowed) {
  auto c = std::make_shared<AnimatorController>("self");
  c->AddTrigger("Again");
  c->AddState("Loop", Clip("loop", 1.0f, true));
  c->AddAnyStateTransition("Loop").WhenTrigger("Again");
  Animator* a = Make(c);
  Frames(4);
  a->SetTrigger("Again");
  Frames(1);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 5 * kFrame);  // not restarted
  EXPECT_TRUE(a->IsTriggerSet("Again"));              // and so not consumed

  auto s = std::make_shared<AnimatorController>("self-allowed");
  s->AddTrigger("Again");
  s->AddState("Loop", Clip("loop", 1.0f, true));
  s->AddAnyStateTransition("Loop").WhenTrigger("Again").canTransitionToSelf = true;
  Animator* b = Make(s);
  Frames(4);
  b->SetTrigger("Again");
  // The restart sets the time to 0 before the frame plays, giving 0.125 instead of the 0.625 of
  // the animator above.
  Frames(1);
  EXPECT_FLOAT_EQ(b->normalizedTime(), kFrame);  // restarted, then one frame played
}

struct EventCase {
  const char* what;
  bool loop;
  float eventTime;
  float timeScale;
  int frames;
  int expectedFires;
};

class AnimatorEventTest : public AnimatorTest, public testing::WithParamInterface<EventCase> {};

// Clip of 1 s. A step of 0.125 × time scale.
TEST_P(AnimatorEventTest, FiresOncePerPass) {
  const EventCase& c = GetParam();
  int fires = 0;
  auto controller = std::make_shared<AnimatorController>("events");
  AnimationClip clip = Clip("clip", 1.0f, c.loop);
  clip.AddEvent(c.eventTime, "count", [&fires](Animator&) { ++fires; });
  controller->AddState("Play", std::move(clip));
  Make(controller);
  // Scales the step: 24 makes one frame of 0.125 s cover 3 s, or three passes.
  Time::SetTimeScale(c.timeScale);
  Frames(c.frames);
  EXPECT_EQ(fires, c.expectedFires) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Passes, AnimatorEventTest,
    testing::Values(EventCase{"not yet reached", true, 0.5f, 1.0f, 4, 0},
                    EventCase{"reached in the first pass", true, 0.5f, 1.0f, 5, 1},
                    EventCase{"once per loop over three passes", true, 0.5f, 1.0f, 24, 3},
                    EventCase{"at the clip start fires on the first frame", true, 0.0f, 1.0f, 1, 1},
                    EventCase{"at the clip start, each pass", true, 0.0f, 1.0f, 17, 3},
                    EventCase{"a step jumping over it fires it", true, 0.3f, 2.0f, 2, 1},
                    EventCase{"one big step over three passes", true, 0.5f, 24.0f, 1, 3},
                    EventCase{"big steps never double a pass", true, 0.5f, 7.0f, 5, 4},
                    EventCase{"a clip end event of a held clip fires once", false, 1.0f, 1.0f, 30, 1},
                    EventCase{"a held clip plays its events once", false, 0.5f, 24.0f, 3, 1},
                    EventCase{"paused time fires nothing", true, 0.0f, 0.0f, 10, 0}),
    [](const testing::TestParamInfo<EventCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(AnimatorTest, EventMaySwitchStateWithoutFiringTheRestOfThePass) {
  auto c = std::make_shared<AnimatorController>("switch");
  std::vector<std::string> fired;
  AnimationClip clip = Clip("a", 1.0f, true);
  clip.AddEvent(0.25f, "first", [&](Animator& a) {
    fired.push_back("first");
    // Leaves A while its events are being gone through; the rest of the pass belongs to a state no
    // longer current and must not fire.
    a.Play("B");
  });
  clip.AddEvent(0.5f, "second", [&](Animator&) { fired.push_back("second"); });
  c->AddState("A", std::move(clip));
  c->AddState("B", Clip("b", 1.0f, true));
  Animator* a = Make(c);
  Time::SetTimeScale(8.0f);  // one frame covers both events
  Frames(1);
  EXPECT_EQ(fired, std::vector<std::string>{"first"});
  EXPECT_EQ(a->currentStateName(), "B");
}

TEST_F(AnimatorTest, TracksPoseChildrenAndKeepUnkeyedAxes) {
  auto c = std::make_shared<AnimatorController>("pose");
  AnimationClip clip = Clip("recoil", 1.0f, false);
  // Paths start below the animator's own object, so this names the gun under the model. Only z
  // gets a curve; the gun keeps its other values, such as the y of 1.0 from Make.
  AnimationTrack& move = clip.AddTrack("model/gun", TrackProperty::Position);
  move.z = AnimationCurve::Linear(0.0f, 0.5f, 1.0f, -0.5f);
  AnimationTrack& turn = clip.AddTrack("model", TrackProperty::Rotation);
  // Runs from 0 degrees at 0 s to 90 at 1 s, so it is at 45 after four frames; the gun's z goes
  // from 0.5 to -0.5 and passes 0 at the same moment.
  turn.x = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f);
  c->AddState("Recoil", std::move(clip));
  Animator* a = Make(c);
  Transform* gun = a->transform()->Find("model")->Find("gun");
  Frames(4);  // 0.5 s
  EXPECT_NEAR(gun->localPosition().z, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(gun->localPosition().y, 1.0f);  // not keyed: rest value
  EXPECT_NEAR(a->transform()->Find("model")->localEulerAngles().x, 45.0f, 1e-3f);
  // 24 frames in all are 3 s of a 1 s clip that doesn't loop, so the last key is kept.
  Frames(20);  // held at the end
  EXPECT_NEAR(gun->localPosition().z, -0.5f, 1e-5f);
}

TEST_F(AnimatorTest, PausedTimeHoldsPoseAndState) {
  auto c = std::make_shared<AnimatorController>("pause");
  AnimationClip clip = Clip("move", 1.0f, true);
  clip.AddTrack("model", TrackProperty::Position).x = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  c->AddState("Move", std::move(clip));
  c->AddState("After", Clip("after", 1.0f, true));
  c->AddTransition("Move", "After").AfterExitTime(1.0f);
  Animator* a = Make(c);
  Frames(2);
  Transform* model = a->transform()->Find("model");
  const float x = model->localPosition().x;
  Time::SetTimeScale(0.0f);
  // Forty frames would be 5 s at normal speed, far past the exit time.
  Frames(40);
  EXPECT_FLOAT_EQ(model->localPosition().x, x);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 2 * kFrame);
  EXPECT_EQ(a->currentStateName(), "Move");
  Time::SetTimeScale(1.0f);
  // Two frames were played before the pause: six more bring Move to exactly 1.0 s and the
  // seventh's check takes the exit, so the paused frames added nothing.
  Frames(7);
  EXPECT_EQ(a->currentStateName(), "After");
}

// The setters by id act as the ones by name: the same transitions, a value set again
// leaves a settled animator settled, a changed one is seen by the next frame.
TEST_F(AnimatorTest, SettersByIdFollowTheSameTransitionsAsByName) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> set;
    const char* expected;
  };
  // Each row looks up its id inside the setter call. Turning off a bool that is already off is a
  // write that changes nothing, hence Idle.
  const std::vector<Case> cases = {
      {"bool on", [](Animator& a) { a.SetBool(a.ParameterId("Shoot"), true); }, "Shoot"},
      {"bool off again", [](Animator& a) { a.SetBool(a.ParameterId("Shoot"), false); }, "Idle"},
      {"float greater", [](Animator& a) { a.SetFloat(a.ParameterId("Speed"), 2.5f); }, "Fast"},
      {"float less", [](Animator& a) { a.SetFloat(a.ParameterId("Speed"), -3.0f); }, "Slow"},
      {"trigger", [](Animator& a) { a.SetTrigger(a.ParameterId("GetHit")); }, "Hit"},
  };
  for (const Case& c : cases) {
    Animator* a = Make(Soldierish());
    // After two frames in which no transition held, the change made below has to bring the check
    // back.
    Frames(2);  // settled in Idle
    c.set(*a);
    c.set(*a);  // twice in a frame: the second changes nothing
    Frames(1);
    EXPECT_EQ(a->currentStateName(), c.expected) << c.what;
  }

  // Settled in Shoot, the bool set on again each frame keeps it there; off, it leaves.
  Animator* a = Make(Soldierish());
  const int shoot = a->ParameterId("Shoot");
  a->SetBool(shoot, true);
  // The first frame enters Shoot, the second checks there and finds nothing, so the loop below
  // starts from a settled animator.
  Frames(2);
  ASSERT_EQ(a->currentStateName(), "Shoot");
  for (int i = 0; i < 3; ++i) {
    a->SetBool(shoot, true);
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Shoot") << "frame " << i;
  }
  a->SetBool(shoot, false);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FALSE(a->GetBool("Shoot"));

  // A parameter the controller gains while the animator plays has an id that works at once.
  std::shared_ptr<AnimatorController> grows = Soldierish();
  Animator* late = Make(grows);
  Frames(1);
  grows->AddBool("Open");
  grows->AddState("Open", Clip("open", 1.0f, true));
  grows->AddAnyStateTransition("Open").WhenBool("Open", true);
  // The id must be asked for after AddBool; before it the name isn't in the controller and the
  // lookup would give -1.
  late->SetBool(late->ParameterId("Open"), true);
  Frames(1);
  EXPECT_EQ(late->currentStateName(), "Open");
}

TEST_F(AnimatorTest, BadIdsAreReportedOnceAndIgnored) {
  Animator* a = Make(Soldierish());
  testing::internal::CaptureStderr();
  // An unknown name gives -1 and one message; the second lookup and the setter called with -1 must
  // not name 'Shot' again.
  const int missing = a->ParameterId("Shot");
  EXPECT_EQ(missing, -1);
  a->ParameterId("Shot");
  a->SetBool(missing, true);
  // The id is good, so the lookup succeeds, but SetTrigger finds a bool behind it, reports that
  // and changes nothing.
  a->SetTrigger(a->ParameterId("Shoot"));  // a bool, not a trigger
  a->SetTrigger(a->ParameterId("Shoot"));
  // Soldierish has three parameters, so 99 matches none; with no name to show, the message gives
  // the number.
  a->SetFloat(99, 5.0f);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("parameter named 'Shot'"), std::string::npos) << said;
  // First and last place being the same means the text occurs exactly once.
  EXPECT_EQ(said.find("'Shot'"), said.rfind("'Shot'")) << said;  // once
  EXPECT_NE(said.find("trigger parameter named 'Shoot'"), std::string::npos) << said;
  EXPECT_EQ(said.find("'Shoot'"), said.rfind("'Shoot'")) << said;
  EXPECT_NE(said.find("float parameter named '#99'"), std::string::npos) << said;
  EXPECT_FALSE(a->GetBool("Shoot"));
  Frames(2);
  EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOnceAndIgnored) {
  Animator* a = Make(Soldierish());
  testing::internal::CaptureStderr();
  a->SetBool("Shot", true);
  a->SetBool("Shot", true);
  a->SetTrigger("Shoot");  // a bool, not a trigger
  EXPECT_FALSE(a->GetBool("Shot"));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("'Shot'"), std::string::npos);
  EXPECT_EQ(said.find("'Shot'"), said.rfind("'Shot'"));  // once
  EXPECT_NE(said.find("trigger parameter named 'Shoot'"), std::string::npos);
  Frames(2);
  EXPECT_EQ(a->currentStateName(), "Idle");

  // An animator without a controller takes a setter call and a frame, and its state name stays
  // empty.
  Animator* bare = GameObject::Create("bare")->AddComponent<Animator>();
  bare->SetTrigger("GetHit");
  Frames(1);
  EXPECT_EQ(bare->currentStateName(), "");
}

// A transition checked while its parameter was still missing takes the parameter once it
// is added, and a copy of the controller with its parameters in another order reads its
// own (conditions remember where they found their parameter).
TEST_F(AnimatorTest, ConditionsFindParametersAddedLaterAndInCopies) {
  auto c = std::make_shared<AnimatorController>("late");
  c->AddState("Idle", Clip("idle", 1.0f, true));
  c->AddState("Open", Clip("open", 1.0f, true));
  c->AddAnyStateTransition("Open").WhenBool("Open", true);
  testing::internal::CaptureStderr();
  Animator* early = Make(c);
  // This check looks for Open and fails to find it; that result must not stick once the parameter
  // exists.
  Frames(1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(early->currentStateName(), "Idle");

  // Copied after the failed lookup and before c gains Open, so both controllers carry a condition
  // that has found nothing, and each then gets its parameters on its own.
  auto reordered = std::make_shared<AnimatorController>(*c);
  c->AddBool("Open");
  // Speed comes first here, so Open is second in the copy but first in c; a condition using c's
  // place would read Speed's 5.0.
  reordered->AddFloat("Speed", 5.0f);
  reordered->AddBool("Open");
  Animator* late = Make(c);
  Animator* copy = Make(reordered);
  // Open now exists but is false by default, so both stay in Idle until it is set.
  Frames(1);
  EXPECT_EQ(late->currentStateName(), "Idle");
  EXPECT_EQ(copy->currentStateName(), "Idle");
  late->SetBool("Open", true);
  copy->SetBool("Open", true);
  Frames(1);
  EXPECT_EQ(late->currentStateName(), "Open");
  EXPECT_EQ(copy->currentStateName(), "Open");
}

}  // namespace
}  // namespace engine
