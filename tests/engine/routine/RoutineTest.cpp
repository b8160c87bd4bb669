// Timed routines: when each awaiter resumes, how routines end, and what they survive.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"

namespace engine::test {
namespace {

// Steps an Engine by hand, one Tick at a time, and checks coroutines by the lines they and their
// owner write to a shared trace. A test starts routines on the fixture's host, runs some frames
// and compares exact lines, whose frame numbers show when a resume happened. Host and PhysicsStep
// can log engine steps to the same trace, so the order inside a frame is checked too. Routines
// still waiting at a test's end hold references to the trace and to the counter of destroyed
// locals, so both must outlive the engine.
constexpr float kFrame = 1.0f / 60.0f;
using Lines = std::vector<std::string>;

/// What happened, in order; routines write "id:what@frame".
struct Trace {
  std::vector<std::string> lines;
  void Add(const std::string& id, const std::string& what) {
    lines.push_back(id + ":" + what + "@" + std::to_string(Time::frameCount()));
  }
};

/// The routines' owner; logs its own per-frame steps to the same trace.
class Host : public Behaviour {
 public:
  // Step logging is off by default, so traces compared whole hold routine lines alone unless a
  // test asks for a logging host.
  explicit Host(Trace& trace, bool logSteps = false) : _trace(trace), _logSteps(logSteps) {}
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override {
    Log("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
  std::function<void()> onUpdate, onDestroy;

 private:
  void Log(const char* step) {
    if (_logSteps) _trace.Add("host", step);
  }
  Trace& _trace;
  bool _logSteps;
};

class PhysicsStep : public Subsystem {
 public:
  explicit PhysicsStep(Engine&) {}
  void OnFixedStep() override {
    if (trace) trace->Add("physics", "step");
  }
  // Stays null, and the step silent, until a test points it at its trace.
  Trace* trace = nullptr;
};

/// Counts its destructions: a routine's locals must go when the routine ends, however it ends.
struct LocalGuard {
  int* destroyed;
  // Counts through a pointer because the guard dies with the coroutine frame and the count must be
  // read afterwards. A copied guard would count twice, so it is built in place.
  ~LocalGuard() { ++*destroyed; }
};

// The id is taken by value: a coroutine keeps its parameters in its own frame, so a temporary
// string stays valid across waits. The trace is a reference and has to outlive the routine.
// Calling this only creates the routine; nothing is logged until StartCoroutine runs it.
Routine Frames(Trace& t, std::string id, int frames) {
  t.Add(id, "begin");
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame{};
    t.Add(id, "frame");
  }
  t.Add(id, "end");
}

// Has no end of its own, so the guard is destroyed only when the routine is ended from outside. It
// logs nothing before its first wait: a line in the trace means it was resumed.
Routine Forever(Trace& t, std::string id, int* destroyed) {
  LocalGuard guard{destroyed};
  while (true) {
    co_await NextFrame{};
    t.Add(id, "frame");
  }
}

Routine Immediate(Trace& t) {
  t.Add("now", "ran");
  // Without a co_ keyword in the body this would be a plain function that returns no Routine.
  co_return;
}

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    go = GameObject::Create("host");
    host = go->AddComponent<Host>(trace);
  }
  std::vector<std::string> Of(const std::string& id) const {
    std::vector<std::string> out;
    for (const auto& l : trace.lines) {
      // Matches at position 0 only, and the colon closes the id: "n4" does not pick up the lines
      // of "n49".
      if (l.rfind(id + ":", 0) == 0) out.push_back(l);
    }
    return out;
  }
  // The default frame of 1/60 s is shorter than the 0.02 s fixed step, so some frames hold no
  // fixed step.
  void Run(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }

  Trace trace;
  int destroyed = 0;  // routines' locals gone; outlives the engine, which ends the rest
  Engine engine;
  GameObject* go = nullptr;
  Host* host = nullptr;
};

TEST_F(Routines, TheBodyRunsAtOnceUpToItsFirstWait) {
  RoutineHandle h = host->StartCoroutine(Frames(trace, "r", 2));
  EXPECT_EQ(trace.lines, (Lines{"r:begin@0"}));
  EXPECT_TRUE(h.IsRunning());
  EXPECT_EQ(host->runningRoutineCount(), 1);

  RoutineHandle done = host->StartCoroutine(Immediate(trace));
  EXPECT_EQ(trace.lines.back(), "now:ran@0");
  EXPECT_FALSE(done.IsRunning()) << "a body with no wait is over when StartCoroutine returns";
  EXPECT_EQ(host->runningRoutineCount(), 1);
  Run(3);
  // The second resume leaves the loop and runs on to the end, so "frame" and "end" both fall in
  // frame 2.
  EXPECT_EQ(Of("r"), (Lines{"r:begin@0", "r:frame@1", "r:frame@2", "r:end@2"}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(host->runningRoutineCount(), 0);
}

TEST_F(Routines, NextFrameResumesInTheNextFrameAfterUpdate) {
  GameObject* other = GameObject::Create("logger");
  Host* logger = other->AddComponent<Host>(trace, true);
  logger->onUpdate = [&] {
    // Starts the routine in the middle of frame 1, between Update and the point where routines
    // resume. Its first resume must still wait for frame 2.
    if (Time::frameCount() == 1) host->StartCoroutine(Frames(trace, "r", 2));
  };
  // Three frames of 0.005 s make 0.015 s, less than one fixed step, so no FixedUpdate line gets
  // into the trace.
  Run(3, 0.005f);
  EXPECT_EQ(trace.lines, (Lines{"host:Update@1", "r:begin@1", "host:LateUpdate@1",  //
                                "host:Update@2", "r:frame@2", "host:LateUpdate@2",  //
                                "host:Update@3", "r:frame@3", "r:end@3", "host:LateUpdate@3"}));
}

// The two awaiters are different types, hence a branch for each. One measures scaled game time,
// the other real time.
Routine WaitSeconds(Trace& t, float seconds, bool realtime) {
  t.Add("w", "begin");
  if (realtime) {
    co_await WaitForSecondsRealtime{seconds};
  } else {
    co_await WaitForSeconds{seconds};
  }
  t.Add("w", "resumed");
}

struct SecondsCase {
  bool realtime;
  float timeScale;
  float seconds;
  int framesLater;  // frames of 1/60 s from the start to the resume; -1: never (in 300)
};

class Seconds : public Routines, public ::testing::WithParamInterface<SecondsCase> {};

// Started from Update of frame 10, at 60 frames a second.
TEST_P(Seconds, ResumeOnTheFrameTheWaitIsOver) {
  const SecondsCase c = GetParam();
  Run(9);
  Time::SetTimeScale(c.timeScale);
  host->onUpdate = [&] {
    // The frame check makes the routine start once, although the callback runs in each later
    // Update as well. Frame 10 is the first to use the new time scale, as it was set after frame
    // 9.
    if (Time::frameCount() == 10) host->StartCoroutine(WaitSeconds(trace, c.seconds, c.realtime));
  };
  // Runs frames 10 to 310, which leaves 300 frames after the start; the longest finite wait in the
  // table takes 60.
  Run(301);
  const Lines lines = Of("w");
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0], "w:begin@10");
  if (c.framesLater < 0) {
    EXPECT_EQ(lines.size(), 1u);
  } else {
    EXPECT_EQ(lines, (Lines{"w:begin@10", "w:resumed@" + std::to_string(10 + c.framesLater)}));
  }
}

// At 1/60 s a frame, 0.5 s of game time takes 30 frames at scale 1, 60 at scale 0.5 and 15 at
// scale 2; the realtime rows stay at 30 whatever the scale. A wait of zero or less is over by the
// next frame, even at scale 0 where game time does not move. The positive waits are whole numbers
// of frames, so stopping one frame early or late shows.
INSTANTIATE_TEST_SUITE_P(Table, Seconds,
                         ::testing::Values(SecondsCase{false, 1.0f, 0.5f, 30},      //
                                           SecondsCase{false, 1.0f, 0.1f, 6},       //
                                           SecondsCase{false, 1.0f, 1.0f / 60, 1},  //
                                           SecondsCase{false, 1.0f, 0.0f, 1},       // never in the same frame
                                           SecondsCase{false, 1.0f, -2.0f, 1},      //
                                           SecondsCase{false, 0.5f, 0.5f, 60},      //
                                           SecondsCase{false, 0.5f, 0.1f, 12},      //
                                           SecondsCase{false, 2.0f, 0.5f, 15},      //
                                           SecondsCase{false, 0.0f, 0.5f, -1},      // stands still
                                           SecondsCase{false, 0.0f, 0.0f, 1},       //
                                           SecondsCase{true, 1.0f, 0.5f, 30},       //
                                           SecondsCase{true, 0.5f, 0.5f, 30},       //
                                           SecondsCase{true, 0.0f, 0.5f, 30},       //
                                           SecondsCase{true, 0.0f, 0.1f, 6}));

TEST_F(Routines, RealtimeWaitsCountTheWholeOfALongFrame) {
  // A stall of a second advances game time by a third of one, real time by the second.
  host->StartCoroutine(WaitSeconds(trace, 0.9f, true));
  engine.Tick(1.0f);
  EXPECT_EQ(Of("w").back(), "w:resumed@1");
  host->StartCoroutine(WaitSeconds(trace, 0.9f, false));
  engine.Tick(1.0f);
  // Two stalls give 2/3 s of game time, still short of 0.9 s; the third brings it to 1 s and the
  // wait ends in frame 4.
  engine.Tick(1.0f);
  EXPECT_EQ(Of("w").back(), "w:begin@1");
  engine.Tick(1.0f);
  EXPECT_EQ(Of("w").back(), "w:resumed@4");
}

// Waiting while the flag is false is the same wait as until it is true, so both branches must give
// the same counts and frames. The flag and the counter are references to the caller's variables,
// which must live until the routine has resumed.
Routine WaitFlag(Trace& t, const bool& flag, int& tests, bool until) {
  t.Add("c", "begin");
  if (until) {
    co_await WaitUntil{[&] {
      ++tests;
      return flag;
    }};
  } else {
    co_await WaitWhile{[&] {
      ++tests;
      return !flag;
    }};
  }
  t.Add("c", "resumed");
}

TEST_F(Routines, ConditionsAreTestedOncePerFrameFromTheNextFrameOn) {
  for (bool until : {true, false}) {
    SCOPED_TRACE(until ? "WaitUntil" : "WaitWhile");
    trace.lines.clear();
    bool flag = false;
    int tests = 0;
    // The engine is shared by both passes and its frame count runs on, so the second pass starts
    // at frame 10 and frames are compared relative to this.
    const int64_t start = Time::frameCount();
    host->StartCoroutine(WaitFlag(trace, flag, tests, until));
    EXPECT_EQ(tests, 0) << "not tested inside StartCoroutine";
    Run(5);
    EXPECT_EQ(tests, 5);
    flag = true;
    Run(1);
    EXPECT_EQ(tests, 6);
    // Five frames test a false flag, the sixth finds it true and resumes the routine in that same
    // frame.
    EXPECT_EQ(Of("c").back(), "c:resumed@" + std::to_string(start + 6));
    Run(3);
    EXPECT_EQ(tests, 6) << "no longer tested once resumed";

    // Already true: still the next frame, not at once.
    tests = 0;
    host->StartCoroutine(WaitFlag(trace, flag, tests, until));
    EXPECT_EQ(Of("c").back(), "c:begin@" + std::to_string(start + 9));
    Run(1);
    EXPECT_EQ(tests, 1);
    EXPECT_EQ(Of("c").back(), "c:resumed@" + std::to_string(start + 10));
  }
}

Routine AfterPhysics(Trace& t, int* count) {
  while (true) {
    co_await WaitForFixedUpdate{};
    ++*count;
    t.Add("r", "fixed");
  }
}

TEST_F(Routines, WaitForFixedUpdateResumesRightAfterThePhysicsStep) {
  // Disabling the owner does not end its routines, so the one started below still resumes.
  host->SetEnabled(false);
  Host* logger = GameObject::Create("logger")->AddComponent<Host>(trace, true);
  engine.GetSubsystem<PhysicsStep>().trace = &trace;
  int count = 0;
  engine.Tick(kFrame);  // frame 1: no fixed step yet
  host->StartCoroutine(AfterPhysics(trace, &count));
  // The second frame brings the time to 1/30 s, past the first 0.02 s step, so exactly one fixed
  // step runs, ahead of Update.
  engine.Tick(kFrame);
  EXPECT_EQ(trace.lines, (Lines{"host:Update@1", "host:LateUpdate@1",  //
                                "host:FixedUpdate@2", "physics:step@2", "r:fixed@2", "host:Update@2",
                                "host:LateUpdate@2"}));
  // Frames of 0.05 s hold two or three fixed steps: one resume after each.
  const int64_t steps = engine.clock().fixedStepCount();
  Run(10, 0.05f);
  EXPECT_EQ(count, 1 + engine.clock().fixedStepCount() - steps);
  // About 0.0133 s is left over from frame 2; ten frames add 0.5 s, and 0.5133 / 0.02 gives 25
  // whole steps.
  EXPECT_EQ(engine.clock().fixedStepCount() - steps, 25);
  (void)logger;
}

// With zero frames it never waits, and so is over as soon as it has been started.
Routine Child(Trace& t, int frames) {
  t.Add("child", "begin");
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  t.Add("child", "end");
}

Routine Parent(Trace& t, int childFrames) {
  t.Add("parent", "begin");
  // Awaiting a Routine starts it under the same owner, where it counts as a routine of its own.
  // The parent goes on in the frame in which the child ends.
  co_await Child(t, childFrames);
  t.Add("parent", "after child");
  co_await NextFrame{};
  t.Add("parent", "end");
}

Routine AwaitHandle(Trace& t, RoutineHandle h) {
  t.Add("waiter", "begin");
  co_await h;
  t.Add("waiter", "resumed");
}

TEST_F(Routines, AwaitingARoutineRunsItForTheSameOwnerAndWaitsForItsEnd) {
  host->StartCoroutine(Parent(trace, 2));
  EXPECT_EQ(trace.lines, (Lines{"parent:begin@0", "child:begin@0"}));
  EXPECT_EQ(host->runningRoutineCount(), 2);
  Run(3);
  // The child's end and the parent's next line share frame 2: the hand-over costs no frame. The
  // parent's own NextFrame then takes it to frame 3.
  EXPECT_EQ(trace.lines, (Lines{"parent:begin@0", "child:begin@0", "child:end@2", "parent:after child@2",
                                "parent:end@3"}));

  // A child over in its first part: the parent goes straight on.
  trace.lines.clear();
  host->StartCoroutine(Parent(trace, 0));
  EXPECT_EQ(trace.lines, (Lines{"parent:begin@3", "child:begin@3", "child:end@3", "parent:after child@3"}));
}

TEST_F(Routines, AwaitingAHandleWaitsUntilThatRoutineEnds) {
  RoutineHandle target = host->StartCoroutine(Frames(trace, "t", 3));
  Host* other = GameObject::Create("other")->AddComponent<Host>(trace);
  // The waiter belongs to another object than its target: a handle can be awaited across owners.
  other->StartCoroutine(AwaitHandle(trace, target));
  Run(4);
  EXPECT_EQ(Of("waiter"), (Lines{"waiter:begin@0", "waiter:resumed@3"}));
  EXPECT_EQ(Of("t").back(), "t:end@3");

  // An ended handle, or an empty one, is no wait at all.
  trace.lines.clear();
  other->StartCoroutine(AwaitHandle(trace, target));
  other->StartCoroutine(AwaitHandle(trace, RoutineHandle{}));
  EXPECT_EQ(trace.lines, (Lines{"waiter:begin@4", "waiter:resumed@4", "waiter:begin@4", "waiter:resumed@4"}));

  // A stopped target lets its waiters go.
  trace.lines.clear();
  RoutineHandle endless = host->StartCoroutine(Forever(trace, "f", &destroyed));
  other->StartCoroutine(AwaitHandle(trace, endless));
  Run(2);
  // Called between frames, yet the waiter's line is already there without another Run: stopping
  // resumes the waiters inside this call.
  host->StopCoroutine(endless);
  EXPECT_EQ(Of("waiter"), (Lines{"waiter:begin@4", "waiter:resumed@6"}));
  EXPECT_EQ(destroyed, 1);
}

TEST_F(Routines, StopCoroutineEndsARoutineWhereItStands) {
  RoutineHandle h = host->StartCoroutine(Forever(trace, "f", &destroyed));
  Run(2);
  host->StopCoroutine(h);
  EXPECT_FALSE(h.IsRunning());
  // No frame has run since the stop, so the coroutine frame is destroyed within StopCoroutine and
  // not at the next resume.
  EXPECT_EQ(destroyed, 1) << "its locals went with it";
  Run(2);
  EXPECT_EQ(Of("f"), (Lines{"f:frame@1", "f:frame@2"}));
  host->StopCoroutine(h);  // twice: harmless
  host->StopCoroutine(RoutineHandle{});
  EXPECT_EQ(host->runningRoutineCount(), 0);

  // An ended routine's handle stays ended when its slot is used again.
  RoutineHandle next = host->StartCoroutine(Forever(trace, "g", &destroyed));
  EXPECT_TRUE(next.IsRunning());
  // Both handles name the same slot, so a slot alone does not identify a routine. The old handle
  // must neither report the new routine as running nor stop it.
  EXPECT_EQ(next.slot(), h.slot());
  EXPECT_FALSE(h.IsRunning());
  host->StopCoroutine(h);
  EXPECT_TRUE(next.IsRunning());
}

// Takes a pointer to the handle because the handle does not exist yet when the arguments are made.
// The first wait is needed: the caller assigns the handle once StartCoroutine returns, before
// frame 1 reads it.
Routine StopsItself(Trace& t, Host& host, RoutineHandle* self) {
  co_await NextFrame{};
  t.Add("s", "stopping");
  host.StopCoroutine(*self);
  // A body that is executing cannot be destroyed under itself, so the stop takes effect at the
  // next co_await.
  t.Add("s", "still in this part");
  co_await NextFrame{};
  t.Add("s", "never");
}

TEST_F(Routines, ARoutineThatStopsItselfEndsAtItsNextWait) {
  RoutineHandle self;
  self = host->StartCoroutine(StopsItself(trace, *host, &self));
  Run(3);
  EXPECT_EQ(Of("s"), (Lines{"s:stopping@1", "s:still in this part@1"}));
  EXPECT_FALSE(self.IsRunning());
  EXPECT_EQ(host->runningRoutineCount(), 0);
}

enum class OwnerAction { Disable, Deactivate, DeactivateParent, Destroy, DestroyImmediate, StopAll };

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct OwnerCase {
  OwnerAction action;
  const char* name;
  bool ends;
};

class OwnerGoes : public Routines, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerGoes, RoutinesEndWithTheirOwnersObjectButNotWithDisabling) {
  const OwnerCase c = GetParam();
  GameObject* parent = GameObject::Create("parent");
  // Puts the owner below another object, so that deactivating the parent reaches it through the
  // hierarchy.
  go->transform()->SetParent(parent->transform());
  RoutineHandle h = host->StartCoroutine(Forever(trace, "f", &destroyed));
  // A child of 1000 frames cannot finish within the test. Any further line from parent or child
  // would therefore come from the way they were ended.
  host->StartCoroutine(Parent(trace, 1000));
  Run(2);
  switch (c.action) {
    case OwnerAction::Disable:
      host->SetEnabled(false);
      break;
    case OwnerAction::Deactivate:
      go->SetActive(false);
      break;
    case OwnerAction::DeactivateParent:
      parent->SetActive(false);
      break;
    case OwnerAction::Destroy:
      Destroy(go);
      break;
    case OwnerAction::DestroyImmediate:
      DestroyImmediate(go);
      break;
    case OwnerAction::StopAll:
      host->StopAllCoroutines();
      break;
  }
  const bool deferred = c.action == OwnerAction::Destroy;
  Run(3);
  EXPECT_EQ(h.IsRunning(), !c.ends);
  EXPECT_EQ(destroyed, c.ends ? 1 : 0);
  // Deferred destruction lets the routine see the rest of its last frame.
  const size_t expectedFrames = c.ends ? (deferred ? 3 : 2) : 5;
  EXPECT_EQ(Of("f").size(), expectedFrames);
  EXPECT_TRUE(Of("parent").size() == 1 && Of("child").size() == 1) << "neither ended nor resumed";
  // The three are Forever, Parent and the Child that Parent awaits.
  EXPECT_EQ(engine.routines().runningCount(), c.ends ? 0u : 3u);
  if (c.action == OwnerAction::Deactivate) {
    go->SetActive(true);
    Run(2);
    EXPECT_EQ(Of("f").size(), expectedFrames) << "a routine does not come back with its object";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OwnerGoes,
                         ::testing::Values(OwnerCase{OwnerAction::Disable, "Disable", false},
                                           OwnerCase{OwnerAction::Deactivate, "Deactivate", true},
                                           OwnerCase{OwnerAction::DeactivateParent, "DeactivateParent", true},
                                           OwnerCase{OwnerAction::Destroy, "Destroy", true},
                                           OwnerCase{OwnerAction::DestroyImmediate, "DestroyImmediate", true},
                                           OwnerCase{OwnerAction::StopAll, "StopAll", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, AParentDoesNotResumeWhenItsChildEndsWithTheirOwner) {
  // Whatever slots the two hold: fill and free slots so that the child gets a lower one.
  RoutineHandle a = host->StartCoroutine(Forever(trace, "a", &destroyed));
  host->StartCoroutine(Forever(trace, "b", &destroyed));
  RoutineHandle c = host->StartCoroutine(Forever(trace, "c", &destroyed));
  host->StopCoroutine(a);
  host->StopCoroutine(c);
  // If the slot freed last is taken first, the parent gets c's slot and the child a's lower one.
  // Ending routines in slot order then reaches the child first, while its parent is still waiting
  // on it.
  host->StartCoroutine(Parent(trace, 1000));
  Run(1);
  go->SetActive(false);
  Run(2);
  // An "after child" line here would mean the child's end had woken a parent whose owner was
  // already going.
  EXPECT_EQ(Of("parent"), (Lines{"parent:begin@0"}));
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

// Throws after a wait, so the exception comes out of a resume during Tick and not out of
// StartCoroutine.
Routine Throws(Trace& t) {
  t.Add("x", "begin");
  co_await NextFrame{};
  throw std::runtime_error("bad data");
}

TEST_F(Routines, ARoutineThatThrowsIsReportedAndEnded) {
  RoutineHandle bad = host->StartCoroutine(Throws(trace));
  Host* other = GameObject::Create("other")->AddComponent<Host>(trace);
  other->StartCoroutine(AwaitHandle(trace, bad));
  RoutineHandle good = host->StartCoroutine(Forever(trace, "f", &destroyed));
  ::testing::internal::CaptureStderr();
  Run(2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("bad data"), std::string::npos) << err;
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_TRUE(good.IsRunning());
  // Ending by an exception releases waiters just as a normal end does, in the same frame.
  EXPECT_EQ(Of("waiter").back(), "waiter:resumed@1");
  EXPECT_EQ(Of("f").size(), 2u);
  EXPECT_EQ(host->runningRoutineCount(), 1);
}

TEST_F(Routines, NoRoutineStartsOnAnInactiveObjectOrOneBeingDestroyed) {
  go->SetActive(false);
  ::testing::internal::CaptureStderr();
  RoutineHandle h = host->StartCoroutine(Frames(trace, "r", 1));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(trace.lines.empty()) << "the body does not run either";
  EXPECT_NE(err.find("inactive"), std::string::npos);
  // Active again, so that the next refusal can only come from the destruction, which has its own
  // message.
  go->SetActive(true);

  // Routines asked for as the object goes would outlive it: refused.
  host->onDestroy = [&] { host->StartCoroutine(Forever(trace, "late", &destroyed)); };
  ::testing::internal::CaptureStderr();
  DestroyImmediate(go);
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("being destroyed"), std::string::npos) << err;
  Run(3);
  EXPECT_TRUE(Of("late").empty());
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

Routine DestroysItsOwner(Trace& t, GameObject* owner) {
  co_await NextFrame{};
  DestroyImmediate(owner);
  // Still runs although the owner is gone: the body goes on to its next wait and is ended there.
  // It may use the trace, which the test holds, but not the owner.
  t.Add("d", "owner gone");
  co_await NextFrame{};
  t.Add("d", "never");
}

TEST_F(Routines, ARoutineMayDestroyItsOwnObjectAtOnce) {
  RoutineHandle h = host->StartCoroutine(DestroysItsOwner(trace, go));
  Run(3);
  EXPECT_EQ(Of("d"), (Lines{"d:owner gone@1"}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

Routine StartsMore(Trace& t, Host& host, int* destroyed) {
  co_await NextFrame{};
  // Starts fifty routines from inside a resumed body, while the engine is still resuming this
  // frame's routines.
  for (int i = 0; i < 50; ++i) host.StartCoroutine(Forever(t, "n" + std::to_string(i), destroyed));
  co_await NextFrame{};
}

TEST_F(Routines, RoutinesStartedWhileOthersResumeWaitForTheNextFrame) {
  host->StartCoroutine(StartsMore(trace, *host, &destroyed));
  Run(1);
  // The fifty new routines and the one that started them, which is waiting again.
  EXPECT_EQ(engine.routines().runningCount(), 51u);
  EXPECT_TRUE(Of("n0").empty());
  Run(1);
  EXPECT_EQ(Of("n49"), (Lines{"n49:frame@2"}));
  DestroyImmediate(go);
  // The starter ended by itself in frame 2 and holds no guard, so just the fifty count.
  EXPECT_EQ(destroyed, 50);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

}  // namespace
}  // namespace engine::test
