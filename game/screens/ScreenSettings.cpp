/*
 * Ties two toggles to the saved switches and sends the player to the store. Start copies the
 * record into the toggles and the listener volume; the Enable methods then carry changes the other
 * way, into the record and, for sound, the volume.
 */
#include "game/screens/ScreenSettings.h"

#include <cstdio>

#include "engine/audio/AudioListener.h"
#include "engine/platform/Application.h"
#include "engine/ui/Toggle.h"
#include "game/flow/SoundSwitches.h"
#include "game/levels/SaveManager.h"
#include "game/screens/UIManager.h"

namespace Tarnkit {

void ScreenSettings::Start() {
  const auto& settings = SaveManager::saveContainer.settings;
  if (engine::Toggle* t = toggleSound.get()) t->SetIsOnWithoutNotify(settings.isSoundsOn);
  if (engine::Toggle* t = toggleVibration.get()) t->SetIsOnWithoutNotify(settings.isVibrationsOn);
  // Read back from the toggle just set, so the volume matches what the toggle shows; without a
  // toggle the record decides.
  const bool soundOn = toggleSound ? toggleSound->isOn() : settings.isSoundsOn;
  engine::AudioListener::SetVolume(soundOn ? 1.0f : 0.0f);
}

void ScreenSettings::EnableSound(bool _b) {
  engine::AudioListener::SetVolume(_b ? 1.0f : 0.0f);
  // The same switch as the options window's, written the same way: a switch the player
  // turned must survive a quit inside the save throttle.
  SoundSwitches::SetSoundOn(_b);
}

void ScreenSettings::EnableVibration(bool _b) {
  SaveManager::saveContainer.settings.isVibrationsOn = _b;
  SaveManager::Save(true);
}

void ScreenSettings::DisplayPopupNotation(bool _b) { UIManager::StaticShowScreen(_b, kNotationScreen); }

void ScreenSettings::OpenRateTheGame() {
  if (buildSettings) {
    engine::Application::OpenURL(StoreUrl(buildSettings->bundleID));
  } else {
    std::fprintf(stderr, "settings screen: no build settings, so no store page to open\n");
  }
  DisplayPopupNotation(false);
}

std::string ScreenSettings::StoreUrl(const std::string& bundleID) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "market://details?id=";
  for (const char ch : bundleID) {
    // Unsigned, so a byte above 127 shifts to 8..15 and not to a negative index into kHex.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      url += ch;
    } else {
      // The high four bits give the first digit and the low four the second: a space, 0x20,
      // becomes %20.
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

}  // namespace Tarnkit
