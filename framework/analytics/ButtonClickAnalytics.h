// Button-click analytics: which button, in which window, on which object.
#pragma once

#include <string>

namespace Framework {

class ButtonClickAnalytics {
 public:
  /// Records "button_click" with "button", "window" and "object".
  static void Send(const std::string& buttonName, const std::string& parentWindowId, const std::string& objectName);
};

}  // namespace Framework
