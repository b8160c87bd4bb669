// The game's on-screen texts: ids into the text table (assets/texts.csv), the table's
// manager started at boot, and the choice of language column.
#pragma once

#include <string>

namespace content {

/// Text ids: line numbers of assets/texts.csv.
struct TextId {
  static constexpr int kTapToPlay = 1;
  static constexpr int kLevelFormat = 2;  ///< "{0}": the level number
  static constexpr int kOptions = 3;
  static constexpr int kShop = 4;
  static constexpr int kSound = 5;
  static constexpr int kMusic = 6;
  static constexpr int kOn = 7;
  static constexpr int kOff = 8;
  static constexpr int kClose = 9;
  static constexpr int kSettings = 10;
  static constexpr int kVibration = 11;
  static constexpr int kRateUs = 12;
  static constexpr int kRateQuestion = 13;
  static constexpr int kRate = 14;
  static constexpr int kContinue = 15;  ///< the end screen's button after a win
  static constexpr int kLater = 16;
  static constexpr int kReward = 17;
  static constexpr int kLostHint = 18;  ///< underscores are line breaks
  static constexpr int kRetry = 19;     ///< the end screen's button after a loss
  static constexpr int kTutoTapSwerve = 20;
  static constexpr int kTutoTapHold = 21;
  static constexpr int kTutoTapSlide = 22;
  static constexpr int kBuyFormat = 23;
  static constexpr int kEquip = 24;
  static constexpr int kEquipped = 25;
  static constexpr int kNotEnoughCoins = 26;
  static constexpr int kBought = 27;
  static constexpr int kOwned = 28;
  static constexpr int kLoading = 29;
  static constexpr int kNextLevel = 30;
  static constexpr int kClearSave = 31;
  static constexpr int kLanguage = 32;
  static constexpr int kDoubleReward = 33;
  static constexpr int kLevelComplete = 53;
  static constexpr int kLevelFailed = 54;
  static constexpr int kWorldFormat = 74;
};

/// A language for this run ("French", "fr", "de_DE"), over the stored preference and the
/// system's; set before Boot (the --lang option). An unknown name is said and ignored.
void SetLanguageOverride(const std::string& language);
/// The stored preference that picks the language column when no override is given.
inline constexpr const char* kLanguagePreference = "Language";

/// Starts the text table's manager (once per engine; it persists across scene loads) and
/// picks its column: the override, else the stored preference, else the system's first
/// language the table has, else the table's first column.
void StartTexts();

/// Text `id` in the language in use ("" when the table lacks it, said once).
std::string Tx(int id);
/// Text `id` with "{0}" replaced by `value`.
std::string Tx(int id, const std::string& value);
/// The text, underscores as line breaks.
std::string TxLines(int id);

}  // namespace content
