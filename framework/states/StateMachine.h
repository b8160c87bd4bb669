// The state machine asset that game code holds (the "state machine" field a
// level manager or game controller is given); the runner in the scene does the work.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/states/State.h"

namespace Framework {

class StateMachineRunner;

class StateMachine {
 public:
  std::string name;
  std::vector<State*> states;      ///< for tools and checks; transitions go to any state
  State* initialState = nullptr;   ///< entered when the runner starts, if set

  StateMachine() = default;
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;
  /// A machine that goes before its runner unbinds it, so the runner never reads it.
  ~StateMachine();

  /// Asks the bound runner to move to `target`; with no runner it says so and does nothing.
  void StartTransition(State* target);
  /// The runner's current state, or null (no runner, or nothing entered yet).
  State* currentState() const;
  /// The runner bound to this machine, or null.
  StateMachineRunner* runner() const { return _runner.get(); }

 private:
  friend class StateMachineRunner;
  engine::Ref<StateMachineRunner> _runner;
};

}  // namespace Framework
