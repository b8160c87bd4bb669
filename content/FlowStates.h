// The states a level runs through until the full game flow takes over: in game, then win or
// lose, each of which reloads the gameplay scene (which then plays the saved level).
#pragma once

#include "framework/states/BasicStateBehaviour.h"

namespace content {

class InGameState : public Framework::BasicStateBehaviour {};

/// Reloads the gameplay scene when entered: the next level after a win (the level number
/// was saved at the win), the same level after a loss.
class ReloadOnEnterState : public Framework::BasicStateBehaviour {
 public:
  void OnStateEnter() override;
};

}  // namespace content
