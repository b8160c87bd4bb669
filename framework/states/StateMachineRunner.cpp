/*
 * Carries state transitions out one at a time through a queue owned by the runner.
 * StateMachine::StartTransition forwards to the bound runner, which queues the target and drains
 * the queue in Process unless an outer call is already doing so. Carry runs the old state's exit,
 * switches the current state, runs the new state's enter and raises stateChanged. Machine and
 * runner point at each other once Bind has run, so whichever goes first clears the other's link.
 */
#include "framework/states/StateMachineRunner.h"

#include <cstdio>
#include <exception>

#include "engine/core/GameObject.h"
#include "framework/Verbose.h"
#include "framework/states/BasicStateBehaviour.h"

namespace Framework {

namespace {
const char* NameOf(const State* s) { return s ? s->name.c_str() : "(none)"; }

// A state behaviour that throws must not leave the runner stuck mid-transition.
template <class F>
void Guarded(const char* step, const State* s, F&& f) {
  // After a caught throw the transition goes on: a failing exit still leads to the new state's
  // enter.
  try {
    f();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "state '%s': %s threw: %s\n", NameOf(s), step, e.what());
  }
}
}  // namespace

// --- StateMachine (the asset) ------------------------------------------------------

void StateMachine::StartTransition(State* target) {
  if (StateMachineRunner* r = _runner.get()) {
    r->StartTransition(target);
    return;
  }
  std::fprintf(stderr, "state machine '%s' has no runner: transition to '%s' ignored\n", name.c_str(),
               NameOf(target));
}

State* StateMachine::currentState() const {
  const StateMachineRunner* r = _runner.get();
  return r ? r->currentState() : nullptr;
}

// --- BasicStateBehaviour -------------------------------------------------------------------

StateMachineRunner* BasicStateBehaviour::runner() const { return _runner.get(); }

StateMachine::~StateMachine() {
  if (StateMachineRunner* r = _runner.get(); r && r->_machine == this) r->_machine = nullptr;
}

// --- StateMachineRunner --------------------------------------------------------------------

void StateMachineRunner::SetStateMachine(StateMachine* machine) {
  if (_machine && _machine->_runner == this) _machine->_runner.Reset();
  _machine = machine;
  // Before Awake only the pointer is stored; Awake does the binding then.
  if (awoken()) Bind();
}

void StateMachineRunner::Bind() {
  if (!_machine) return;
  StateMachineRunner* other = _machine->_runner.get();
  if (other && other != this) {
    std::fprintf(stderr, "state machine '%s' already runs on '%s'; '%s' stays unbound\n",
                 _machine->name.c_str(), other->name().c_str(), name().c_str());
    return;
  }
  _machine->_runner = this;
}

void StateMachineRunner::Awake() { Bind(); }

void StateMachineRunner::Start() {
  // A transition carried out before Start has already set _current, and the initial state must not
  // replace it.
  if (_machine && _machine->initialState && !_current) StartTransition(_machine->initialState);
}

void StateMachineRunner::OnDestroy() {
  _queue.clear();
  if (_machine && _machine->_runner == this) _machine->_runner.Reset();
}

void StateMachineRunner::StartTransition(State* target) {
  if (!target) {
    std::fprintf(stderr, "state machine on '%s': transition to no state ignored\n", name().c_str());
    return;
  }
  _queue.push_back(target);
  // Within a transition the request only queues: if A's enter asks for B and then C, the loop
  // already running carries out B, then C, after A's transition is done.
  if (!_processing) Process();
}

void StateMachineRunner::Process() {
  _processing = true;
  engine::Ref<StateMachineRunner> self(this);
  // A state's code may destroy this runner's object; only a handle tells.
  while (self && !_queue.empty()) {
    State* next = _queue.front();
    _queue.pop_front();
    // Compared when the request comes up, not when it was made: in state A, queued requests B, B
    // give one transition.
    if (next != _current) Carry(next);
  }
  if (self) _processing = false;
}

void StateMachineRunner::Carry(State* target) {
  engine::Ref<StateMachineRunner> self(this);
  State* from = _current;
  if (from) {
    if (BasicStateBehaviour* b = from->behaviour.get()) Guarded("exit", from, [b] { b->OnStateExit(); });
    // Past this point members are touched again, which is allowed only while the runner exists.
    if (!self) return;
  }
  // Both fields change before enter runs, so code called from OnStateEnter already sees the new
  // current state.
  _previous = from;
  _current = target;
  Verbose::Print("state: " + target->name);
  if (BasicStateBehaviour* b = target->behaviour.get()) {
    b->_runner = this;
    b->_state = target;
    Guarded("enter", target, [b] { b->OnStateEnter(); });
    if (!self) return;
  }
  // Listeners run while Process is still looping, so transitions they request are queued as well.
  stateChanged.Invoke(from, target);
}

}  // namespace Framework
