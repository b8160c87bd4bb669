// For screenshots and manual checks: once the menu is up, brings up one screen of the
// flow ("WinScreen", "LoseScreen", "OptionsWindow", "ShopWindow", or "play"), or play with the
// HUD's level bar filled to 60 % ("progress").
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace app {

class WindowPeek : public engine::Behaviour {
 public:
  std::string what;  ///< one of Names(); anything else is refused at start

  /// The accepted values, for the command line's help.
  static const char* Names() { return "WinScreen, LoseScreen, OptionsWindow, ShopWindow, play, progress, SettingsScreen, NotationScreen, collect"; }
  static bool Accepts(const std::string& what);

  void Update() override;

 private:
  bool _done = false;
  bool _progressShown = false;
};

}  // namespace app
