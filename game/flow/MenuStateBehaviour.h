// The menu state: shows "Menu", turns the back button on, publishes the current level's
// place in the collection, and starts play on a press on "MenuTouchArea".
#pragma once

#include "framework/levels/LevelCollection.h"
#include "framework/states/BasicStateBehaviour.h"
#include "framework/states/State.h"
#include "framework/ui/TouchArea.h"
#include "framework/values/Values.h"

class MenuStateBehaviour : public Framework::BasicStateBehaviour {
 public:
  static constexpr const char* kMenuNode = "Menu";
  static constexpr const char* kMenuTouchArea = "MenuTouchArea";

  Framework::State* m_nextState = nullptr;             ///< the in-game state
  Framework::IntValue* m_currentLevelIndex = nullptr;  ///< the current level's place in m_allLevels
  Framework::LevelCollection* m_allLevels = nullptr;

  void OnStateEnter() override;
  void OnStateExit() override;
  /// A press on the menu's touch area leaves for m_nextState; everything else is ignored.
  void OnTouchAreaEvent(Framework::UINode& node, Framework::TouchEventType type, const Framework::TouchEventData& data);
  /// A menu that goes while current stops listening.
  void OnDestroy() override;
};
