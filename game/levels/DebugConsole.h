// A hidden panel for testers: a trigger that opens it from its eleventh press on, with the
// saved level and coins, buttons that step the level, add or remove coins and wipe the
// save, each written at once. The level being played is not reloaded.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Tarnkit {

class DebugConsole : public engine::Behaviour {
 public:
  static constexpr int kPressesBeforeOpening = 10;

  int nbrOfDebugPresses = 0;          ///< trigger presses so far; never reset
  engine::Ref<engine::Text> levelText;  ///< "Level n"
  engine::Ref<engine::Text> coinsText;  ///< "Coins n"

  /// Raised after every change of the saved record, so what shows it (the wallet, the coin
  /// counter, the level label) and what reads its switches follow at once.
  engine::Event<> saveChanged;

  /// Counts; from the eleventh press on, shows the panel with the current values.
  void OnDebugConsoleButtonPress();
  /// Hides the panel; the count stays.
  void OnPressClose();
  /// Saved level + 1 (`_b`) or - 1 (never below 1, never past the int range), then saved.
  void SetNextLevel(bool _b);
  /// Saved coins + `_coins` (negative removes), kept within [0, int64 max], then saved.
  void AddCoins(int64_t _coins);
  /// A new record with default values, saved.
  void ClearSave();
  /// Both labels from the saved record.
  void UpdateDebugUI();
};

}  // namespace Tarnkit
