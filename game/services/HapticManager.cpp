/*
 * Turns each request into a library pulse by its numeric value, so the order of HapticTypes must
 * match the library's own. Both entry points read the vibration setting before calling Play; the
 * repeat variant first passes a time gate kept in lastTimeUsed.
 */
#include "game/services/HapticManager.h"

#include "engine/time/Time.h"
#include "framework/Verbose.h"
#include "game/levels/SaveManager.h"
#include "sdk/haptics/Haptics.h"

namespace Tarnkit::Haptic {

std::string HapticManager::Name(HapticTypes type) {
  static const char* const kNames[] = {"Selection",   "Success",      "Warning",     "Failure",
                                       "LightImpact", "MediumImpact", "HeavyImpact", "None"};
  const int i = static_cast<int>(type);
  return i >= 0 && i <= 7 ? kNames[i] : "None";
}

namespace {

void Play(HapticTypes type) {
  const int i = static_cast<int>(type);
  if (i < 0 || i >= sdk::Haptics::kTypeCount) return;  // None has no pulse
  sdk::Haptics::Play(static_cast<sdk::HapticType>(i));
  Framework::Verbose::Print("haptic: " + HapticManager::Name(type));
}

}  // namespace

void HapticManager::CallHaptic(HapticTypes _hapticType) {
  if (SaveManager::saveContainer.settings.isVibrationsOn) Play(_hapticType);
}

void HapticManager::CallHapticOnRepeat(HapticTypes _hapticType, float repeatDelay) {
  const float now = static_cast<float>(engine::Time::time());
  // With a delay of 0.1 and a last pass at 2.0, a request at 2.05 is dropped and one at 2.2
  // passes. The negated form also drops a NaN delay.
  if (!(now > lastTimeUsed + repeatDelay)) return;
  lastTimeUsed = now;
  if (SaveManager::saveContainer.settings.isVibrationsOn) Play(_hapticType);
}

}  // namespace Tarnkit::Haptic
