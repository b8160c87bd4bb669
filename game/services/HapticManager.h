// The haptics service: pulses of seven kinds through the haptics library, only while the
// save record's vibration switch is on (read on every request), and a throttled variant for
// requests that may come every frame.
#pragma once

#include <string>

namespace Tarnkit::Haptic {

enum class HapticTypes : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  None = 7,  ///< no pulse
};

class HapticManager {
 public:
  /// Game time (scaled clock) of the last throttled request let through.
  static inline float lastTimeUsed = 0.0f;

  /// One pulse when vibration is on; None gives none. Headless runs print
  /// "haptic: <type>" for each pulse played.
  static void CallHaptic(HapticTypes _hapticType);
  /// At most one request per `repeatDelay` seconds of game time, shared by every caller and
  /// type; a request let through moves the clock even with vibration off.
  static void CallHapticOnRepeat(HapticTypes _hapticType, float repeatDelay);

  static std::string Name(HapticTypes type);
};

}  // namespace Tarnkit::Haptic
