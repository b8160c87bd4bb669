// The game's UI handlers for the menu's buttons.
#pragma once

#include "framework/ui/GameUI.h"

class SkeletonGameUI : public Framework::GameUI {
 public:
  /// Opens the options (GameController::OpenOptions).
  void OptionsButtonClicked();
  /// Does nothing: the shop button is bound straight to GameController::OpenShop.
  void ShopButtonClicked() {}
};
