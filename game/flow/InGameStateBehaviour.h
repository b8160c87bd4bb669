// The in-game state: shows "GameplayLayer" while the level is played.
#pragma once

#include "framework/states/BasicStateBehaviour.h"

class InGameStateBehaviour : public Framework::BasicStateBehaviour {
 public:
  static constexpr const char* kGameplayLayer = "GameplayLayer";

  void OnStateEnter() override;
  void OnStateExit() override;
};
