// The win state: shows the saved coins (the level manager's win credited the reward),
// advances the level value and opens "WinScreen", whose button plays the next level of the
// collection (the first after the last).
#pragma once

#include "framework/levels/LevelCollection.h"
#include "framework/values/Values.h"
#include "game/flow/EndGameStateBehaviour.h"

class WinStateBehaviour : public EndGameStateBehaviour {
 public:
  Framework::LevelCollection* m_allLevels = nullptr;
  Framework::IntValue* m_currentLevelScriptableData = nullptr;  ///< set to the level's place + 1
  Framework::Int64Value* m_moneyAmountScriptableData = nullptr;  ///< re-read from the save (SavedMoney)

  void OnStateEnter() override;

 private:
  void GoToNextLevel();
};
