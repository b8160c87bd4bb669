// The game's window directory: the three ways the game flow opens a window, each with its
// window id, parent node, open mode and parameters.
#pragma once

#include <functional>

#include "framework/windows/ParameterContainer.h"
#include "framework/windows/WindowDirectory.h"

class GameLevelInfo;

class GameWindowDirectory : public Framework::WindowDirectory {
 public:
  static constexpr const char* kWinScreen = "WinScreen";
  static constexpr const char* kLoseScreen = "LoseScreen";
  static constexpr const char* kShopWindow = "ShopWindow";
  static constexpr const char* kOptionsWindow = "OptionsWindow";
  static constexpr const char* kGameplayNode = "Gameplay";  ///< parent of the end-game windows
  static constexpr const char* kMainMenuNode = "MainMenu";  ///< parent of the shop and options

  /// "WinScreen" (with "CoinsReward" = the level's reward) or "LoseScreen" under
  /// "Gameplay", Single, not stacked. `gameLevelInfo` may be null after a loss (and after a
  /// win it then grants nothing). The opened window, or null when refused.
  static Framework::Window* OpenEndGameWindow(bool win, const GameLevelInfo* gameLevelInfo,
                                              Framework::ParameterContainer::Callback endGameButtonCallback);
  /// "ShopWindow" under "MainMenu", Overlay, no parameters, not stacked.
  static Framework::Window* OpenShopWindow();
  /// "OptionsWindow" under "MainMenu", Overlay, on the window stack (the back button closes
  /// it), with the two states and their change callbacks.
  static Framework::Window* OpenOptionsWindow(bool soundState, bool musicState,
                                              Framework::ParameterContainer::BoolCallback soundStateChanged,
                                              Framework::ParameterContainer::BoolCallback musicStateChanged);
};
