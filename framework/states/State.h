// A state of a state machine: a data record naming the state and the behaviour that gives
// it meaning. States are compared by identity, as data assets are.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace Framework {

class BasicStateBehaviour;

struct State {
  std::string name;
  /// Told when the state is entered and left; may be empty (a state with no behaviour).
  engine::Ref<BasicStateBehaviour> behaviour;
};

}  // namespace Framework
