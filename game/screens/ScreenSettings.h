// The settings screen: the sound and vibration switches of the save record, and the
// rate-the-game popup with its way to the store page.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/shared/BuildSettings.h"
#include "game/ui/UIBehaviourBase.h"

namespace engine {
class Toggle;
}

namespace Tarnkit {

class ScreenSettings : public UIBehaviourBase {
 public:
  static constexpr const char* kNotationScreen = "NotationScreen";

  engine::Ref<engine::Toggle> toggleSound;
  engine::Ref<engine::Toggle> toggleVibration;
  const BuildSettings* buildSettings = nullptr;  ///< the store identity; without it no page opens

  /// The toggles show the record's switches (without telling their listeners); the
  /// listener volume follows the sound switch.
  void Start() override;

  /// The record's sound switch and the listener volume (1 or 0), saved at once.
  void EnableSound(bool _b);
  /// The record's vibration switch, saved at once.
  void EnableVibration(bool _b);
  void DisplayPopupNotation(bool _b);
  /// Opens the game's store page through the platform's URL opener, then hides the popup.
  void OpenRateTheGame();

  /// "market://details?id=<id>", the id percent-encoded (only unreserved characters stay).
  static std::string StoreUrl(const std::string& bundleID);
};

}  // namespace Tarnkit
