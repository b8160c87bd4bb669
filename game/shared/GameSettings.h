// Presentation switches, a data asset filled in by designers (assets/game_settings.json).
//
//   { "showVirtualStick": true, "tutoOnStartScreen": "VirtualStickTuto",
//     "disableTapToPlayText": false, "forceFpsCamera": false, "showTikTokUI": false,
//     "neutralCommentInContinue": false }
//
// Every field may be left out (it keeps its default: false, or None).
#pragma once

#include <string>

#include "game/shared/TutoOnScreen.h"

namespace Tarnkit {

struct GameSettings {
  bool showVirtualStick = false;                        ///< the HUD shows its virtual stick
  eTutoOnScreen tutoOnStartScreen = eTutoOnScreen::None;  ///< with the stick: its hand tutorial
  bool disableTapToPlayText = false;                    ///< the start screen hides tap-to-play
  bool forceFpsCamera = false;                          ///< the HUD shows its twin sticks
  bool showTikTokUI = false;                            ///< the live-stream overlay is shown
  bool neutralCommentInContinue = false;                ///< the overlay comments during play

  /// Reads the asset; throws AssetError naming the file and the field (a wrong type, an
  /// unknown tutorial name or an unknown field, which is most likely a misspelt one).
  static GameSettings Load(const std::string& path);
  static GameSettings Parse(const std::string& jsonText, const std::string& fileName);
  /// Load, but a bad or missing file leaves every default standing; the reason goes to
  /// `error` (empty when the file was read).
  static GameSettings LoadOrDefaults(const std::string& path, std::string* error);

  /// The name of a tutorial as the asset writes it ("VirtualStickTuto").
  static const char* TutoName(eTutoOnScreen tuto);
};

}  // namespace Tarnkit
