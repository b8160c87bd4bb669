// The base of every state behaviour: told when its state is entered and left, and knows
// the runner that entered it, so it can request the next transition.
#pragma once

#include "engine/core/Component.h"

namespace Framework {

class StateMachineRunner;
struct State;

class BasicStateBehaviour : public engine::Behaviour {
 public:
  /// The basic enter: marks the behaviour current. Overrides call it first.
  virtual void OnStateEnter() { _isCurrent = true; }
  /// The basic exit: marks the behaviour no longer current. Overrides call it first.
  virtual void OnStateExit() { _isCurrent = false; }

  /// The runner that last entered this behaviour's state (null before the first enter).
  StateMachineRunner* runner() const;
  /// The state this behaviour last ran for (null before the first enter).
  State* state() const { return _state; }
  bool isCurrent() const { return _isCurrent; }

 private:
  friend class StateMachineRunner;
  engine::Ref<StateMachineRunner> _runner;
  State* _state = nullptr;
  bool _isCurrent = false;
};

}  // namespace Framework
