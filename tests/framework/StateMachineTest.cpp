// The state machine: transitions run one at a time in request order, also when asked for
// from inside an exit or an enter; a request for the current state changes nothing.
#include <functional>
#include <memory>
#include <map>
#include <stdexcept>

#include "framework/states/BasicStateBehaviour.h"
#include "framework/states/StateMachine.h"
#include "framework/states/StateMachineRunner.h"
#include "tests/framework/FrameworkFixture.h"

namespace Framework::test {
namespace {

using Lines = std::vector<std::string>;

// Writes each enter and exit to a shared log, then runs an optional hook. The line is logged
// before the hook runs, so whatever the hook requests or throws comes after it in the log. The log
// is held by reference and must outlive the state.
class RecordingState : public BasicStateBehaviour {
 public:
  RecordingState(Lines& log, std::string id) : _log(log), _id(std::move(id)) {}
  std::function<void(RecordingState&)> onEnter, onExit;
  void OnStateEnter() override {
    BasicStateBehaviour::OnStateEnter();
    _log.push_back(_id + ".enter");
    if (onEnter) onEnter(*this);
  }
  void OnStateExit() override {
    BasicStateBehaviour::OnStateExit();
    _log.push_back(_id + ".exit");
    if (onExit) onExit(*this);
  }

 private:
  Lines& _log;
  std::string _id;
};

// Builds one runner on one machine with the states A, B and C, each tied to a RecordingState on
// its own object. The machine keeps pointers into the states map, which stay valid because
// std::map does not move its elements when more are added.
class StateMachineTest : public FrameworkTest {
 protected:
  StateMachineTest() {
    machine.name = "Game";
    runner = engine::GameObject::Create("flow")->AddComponent<StateMachineRunner>(&machine);
    for (const char* id : {"A", "B", "C"}) {
      auto* b = engine::GameObject::Create(id)->AddComponent<RecordingState>(log, id);
      behaviours[id] = b;
      states[id].name = id;
      states[id].behaviour = b;
      machine.states.push_back(&states[id]);
    }
  }
  // Clearing here destroys the behaviours and the runner while the log, the machine and the states
  // they refer to still exist.
  ~StateMachineTest() override { ClearScene(); }
  // The look-up uses operator[], so an unknown id would quietly create an empty State that the
  // machine does not list. Pass only A, B or C.
  State* S(const std::string& id) { return &states[id]; }

  Lines log;
  StateMachine machine;
  StateMachineRunner* runner = nullptr;
  std::map<std::string, State> states;
  std::map<std::string, RecordingState*> behaviours;
};

// Each case starts in A and requests B, with hooks that make further requests along the way. In
// the chained case A's exit asks for C and B's enter asks for A, so the queue holds C, then A, and
// both run once B has been entered.
TEST_F(StateMachineTest, RequestsFromInsideExitOrEnterRunAfterTheRunningTransitionInOrder) {
  struct Hook {
    std::string state;
    bool onEnter;  // else on exit
    std::vector<std::string> requests;
  };
  struct Case {
    const char* what;
    std::vector<Hook> hooks;
    Lines expected;
    std::string finalState;
  };
  const std::vector<Case> cases = {
      {"a request from the exit of the state being left",
       {{"A", false, {"C"}}},
       {"A.exit", "B.enter", "B.exit", "C.enter"}, "C"},
      {"two requests from an enter, carried out in the order asked",
       {{"B", true, {"C", "A"}}},
       {"A.exit", "B.enter", "B.exit", "C.enter", "C.exit", "A.enter"}, "A"},
      {"a request for the state being entered is the current state when it comes up",
       {{"B", true, {"B"}}},
       {"A.exit", "B.enter"}, "B"},
      {"an exit asking for its own state again: by then B is current, so A comes back",
       {{"A", false, {"A"}}},
       {"A.exit", "B.enter", "B.exit", "A.enter"}, "A"},
      {"requests chained through exits and enters",
       {{"A", false, {"C"}}, {"B", true, {"A"}}},
       {"A.exit", "B.enter", "B.exit", "C.enter", "C.exit", "A.enter"}, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Old hooks go first, so that the return to A below does not set them off.
    for (auto& [id, b] : behaviours) b->onEnter = b->onExit = nullptr;
    runner->StartTransition(S("A"));
    // The way back to A depends on where the last case ended, so its lines are dropped and the log
    // starts with the transition under test.
    log.clear();
    for (const Hook& h : c.hooks) {
      // Each hook fires once, so that the chained case ends.
      auto fire = std::make_shared<bool>(true);
      // The hook is copied into a std::function, so the flag sits behind a shared_ptr that all
      // copies share. The Hook itself is captured by value.
      auto act = [this, h, fire](RecordingState& self) {
        if (!*fire) return;
        *fire = false;
        EXPECT_TRUE(self.runner()->inTransition());
        for (const std::string& r : h.requests) self.runner()->StartTransition(S(r));
      };
      (h.onEnter ? behaviours[h.state]->onEnter : behaviours[h.state]->onExit) = act;
    }
    // The call returns only after the follow-up requests have run too, so the checks below need no
    // frame to pass.
    runner->StartTransition(S("B"));
    EXPECT_EQ(log, c.expected);
    ASSERT_NE(runner->currentState(), nullptr);
    EXPECT_EQ(runner->currentState()->name, c.finalState);
    EXPECT_FALSE(runner->inTransition());
    EXPECT_EQ(runner->pendingTransitionCount(), 0u);
  }
}

// A is requested three times, twice through the runner and once through the machine, and entered
// once. The first entry leaves no previous state, since nothing was current before it.
TEST_F(StateMachineTest, ARequestForTheCurrentStateNeitherExitsNorEnters) {
  int changes = 0;
  runner->stateChanged.Add([&](State*, State*) { ++changes; });
  runner->StartTransition(S("A"));
  runner->StartTransition(S("A"));
  machine.StartTransition(S("A"));
  EXPECT_EQ(log, (Lines{"A.enter"}));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(runner->previousState(), nullptr);
  runner->StartTransition(S("B"));
  EXPECT_EQ(runner->previousState(), S("A"));
  EXPECT_TRUE(behaviours["B"]->isCurrent());
  EXPECT_FALSE(behaviours["A"]->isCurrent());
}

TEST_F(StateMachineTest, TheMachineReachesItsRunnerWhichEntersTheInitialStateOnItsFirstFrame) {
  machine.initialState = S("C");
  EXPECT_EQ(machine.runner(), runner);
  EXPECT_EQ(machine.currentState(), nullptr) << "nothing is entered before the first frame";
  // The initial state is entered by the runner's first frame, not by setting initialState, which
  // is why the machine has no current state until now.
  Frames(1);
  EXPECT_EQ(machine.currentState(), S("C"));
  EXPECT_EQ(behaviours["C"]->runner(), runner);
  EXPECT_EQ(behaviours["C"]->state(), S("C"));
  machine.StartTransition(S("A"));
  EXPECT_EQ(log, (Lines{"C.enter", "C.exit", "A.enter"}));

  // Without a runner (it went with its scene) a request is refused, not a crash.
  engine::DestroyImmediate(runner->gameObject());
  EXPECT_EQ(machine.runner(), nullptr);
  machine.StartTransition(S("B"));
  EXPECT_EQ(machine.currentState(), nullptr);
  EXPECT_EQ(log.back(), "A.enter");
}

// B logs its enter and then throws. The exception does not reach the caller, and B still counts as
// entered, because the request for C exits it first. The null request in between adds nothing to
// the log.
TEST_F(StateMachineTest, AThrowingStateDoesNotJamTheMachine) {
  behaviours["B"]->onEnter = [](RecordingState&) { throw std::runtime_error("broken state"); };
  runner->StartTransition(S("A"));
  runner->StartTransition(S("B"));
  runner->StartTransition(nullptr);
  runner->StartTransition(S("C"));
  EXPECT_EQ(log, (Lines{"A.enter", "A.exit", "B.enter", "B.exit", "C.enter"}));
  EXPECT_EQ(runner->currentState(), S("C"));
}

TEST_F(StateMachineTest, VerboseRunsPrintEveryStateEntered) {
  runner->StartTransition(S("A"));
  // Switched on only after A was entered, so A is not among the printed lines.
  Verbose::SetEnabled(true);
  behaviours["B"]->onEnter = [this](RecordingState& s) { s.runner()->StartTransition(S("C")); };
  runner->StartTransition(S("B"));
  runner->StartTransition(S("C"));  // already current: nothing entered, nothing printed
  EXPECT_EQ(printed, (Lines{"state: B", "state: C"}));
}

}  // namespace
}  // namespace Framework::test

// Uses its own engine instead of the fixture, and holds the machine in a unique_ptr so that it can
// be destroyed before the runner. The runner must then report no machine, and its own destruction
// must not touch the old one.
TEST(StateMachineLifetime, ARunnerOutlivingItsMachineLetsGoOfIt) {
  // Data assets can go before the scene (static destruction at exit, test fixtures): the
  // runner must then neither read nor write the dead machine.
  engine::Engine e;
  auto machine = std::make_unique<Framework::StateMachine>();
  engine::GameObject* go = engine::GameObject::Create("Flow");
  auto* runner = go->AddComponent<Framework::StateMachineRunner>(machine.get());
  e.Tick(1.0f / 60.0f);
  EXPECT_EQ(machine->runner(), runner);
  machine.reset();
  EXPECT_EQ(runner->stateMachine(), nullptr);
  engine::DestroyImmediate(go);  // under the address sanitizer a stale read fails here
}
