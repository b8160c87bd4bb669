// For screenshots and manual checks: once the menu is up, brings up one screen of the
// flow ("WinScreen", "LoseScreen", "OptionsWindow", "ShopWindow", or "play").
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace app {

class WindowPeek : public engine::Behaviour {
 public:
  std::string what;  ///< one of Names(); anything else is refused at start

  /// The accepted values, for the command line's help.
  static const char* Names() { return "WinScreen, LoseScreen, OptionsWindow, ShopWindow, play"; }
  static bool Accepts(const std::string& what);

  void Update() override;

 private:
  bool _done = false;
};

}  // namespace app
