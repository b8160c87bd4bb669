// The lose state: opens "LoseScreen", whose button plays the same level again.
#pragma once

#include "framework/levels/LevelCollection.h"
#include "game/flow/EndGameStateBehaviour.h"

class LoseStateBehaviour : public EndGameStateBehaviour {
 public:
  /// Where the retry checks the level against the saved one (optional; see LevelSelection).
  Framework::LevelCollection* m_allLevels = nullptr;

  void OnStateEnter() override;

 private:
  void RetryLevel();
};
