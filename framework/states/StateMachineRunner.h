// The component that runs a state machine: owns the current state and processes
// transition requests one at a time, in the order they were made.
#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/states/State.h"
#include "framework/states/StateMachine.h"

namespace Framework {

/// Transition rules:
/// - A request made while no transition runs is carried out before StartTransition returns.
/// - A request made from inside a state's exit or enter (or from anything they call) is
///   queued and carried out after the running transition has finished, in request order;
///   exit and enter never nest.
/// - A request for the state that is current when the request comes up is dropped: no exit,
///   no enter (callers that care, like a loading end, may check currentState themselves).
/// The machine is data that outlives scenes (as data assets do): the runner keeps a
/// plain pointer to it.
class StateMachineRunner : public engine::Behaviour {
 public:
  explicit StateMachineRunner(StateMachine* machine = nullptr) : _machine(machine) {}

  /// Binds to a machine (before Awake, or later at run time).
  void SetStateMachine(StateMachine* machine);
  StateMachine* stateMachine() const { return _machine; }

  /// Requests a move to `target` (see the rules above). Null is refused with a message.
  void StartTransition(State* target);
  State* currentState() const { return _current; }
  State* previousState() const { return _previous; }
  /// True while an exit or enter runs.
  bool inTransition() const { return _processing; }
  size_t pendingTransitionCount() const { return _queue.size(); }

  /// Raised after each transition, with the state left (may be null) and the state entered.
  engine::Event<State*, State*> stateChanged;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  friend class StateMachine;
  void Bind();
  void Process();
  void Carry(State* target);

  StateMachine* _machine = nullptr;
  State* _current = nullptr;
  State* _previous = nullptr;
  std::deque<State*> _queue;
  bool _processing = false;
};

}  // namespace Framework
