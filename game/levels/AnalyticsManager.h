// Level progression events; on the device their one lasting effect is the duration reset.
#pragma once

#include <string>

namespace Tarnkit::Analytics {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class AnalyticsManager {
 public:
  static inline int maxLevelsToSendEvents = 30;

  /// Resets the recorded level duration on Start or Complete while the level is within
  /// maxLevelsToSendEvents; nothing else, and nothing leaves the device.
  static void LevelProgressionEvent(ProgressionStatus _status);
  static void NewProgressionEvent(ProgressionStatus, const std::string&) {}
  static void NewDesignEvent(const std::string&) {}
};

}  // namespace Tarnkit::Analytics
