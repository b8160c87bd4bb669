// The game's on-screen texts: ids into the text table (assets/texts.csv), the table's
// manager started at boot, and the choice of language column.
#pragma once

#include <string>

#include "sdk/ads/AdsPanel.h"

enum class Caption;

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
  static constexpr int kBuyItFirst = 34;
  static constexpr int kNotSaved = 35;
  static constexpr int kLevelLowerFormat = 36;      ///< "Level {0}": the HUD's and debug console's label
  static constexpr int kCoinsFormat = 37;           ///< "{0}": the coin total
  static constexpr int kCannotBePlayedFormat = 38;  ///< "{0}": the level number
  static constexpr int kLevelDown = 39;
  static constexpr int kLevelUp = 40;
  static constexpr int kSettingsDefaultsFormat = 41;  ///< "{0}": what was wrong with the settings
  static constexpr int kFreeLooksOnlyFormat = 42;     ///< "{0}": what was wrong with the skins
  static constexpr int kCaptureWhiteTiles = 43;
  static constexpr int kAttackRedWhenHigher = 44;
  static constexpr int kYourGroup = 45;
  static constexpr int kEnemyTile = 46;
  static constexpr int kVersus = 47;
  static constexpr int kBuy = 48;  ///< the shop's action button before a skin is picked
  static constexpr int kLevelShortFormat = 49;  ///< "LVL {0}": a tile's or group's level
  static constexpr int kDragToMove = 50;        ///< the character scene's hint
  static constexpr int kTiles = 51;             ///< the shop's heading over the tile looks
  static constexpr int kUnits = 52;             ///< the shop's heading over the unit looks
  static constexpr int kLevelComplete = 53;
  static constexpr int kLevelFailed = 54;
  static constexpr int kSaveCannotOpenFormat = 55;   ///< "{0}": why the file did not open
  static constexpr int kSaveValuesResetFormat = 56;  ///< "{0}": the values that did not read
  static constexpr int kSaveUnreadableFormat = 57;   ///< "{0}": why the record did not read
  static constexpr int kSaveKeptAsFormat = 58;       ///< "{0}": where the old file went
  static constexpr int kSaveNotKeptFormat = 59;      ///< "{0}": why it could not be moved
  static constexpr int kSaveFailedFormat = 60;       ///< "{0}": why the write failed
  static constexpr int kUnplayableKeptFormat = 61;   ///< "{0}": the file, field and problem
  static constexpr int kTileLeftEmptyFormat = 62;    ///< "{0}": the file, field and problem
  static constexpr int kWorldPictureSkippedFormat = 63;  ///< "{0}": the picture and problem
  static constexpr int kCatalogueNotReadFormat = 64;     ///< "{0}": the file, field and problem
  static constexpr int kAdvert = 65;             ///< the ads stand-in's full-screen title
  static constexpr int kRewardedVideo = 66;      ///< the same for a rewarded video
  static constexpr int kAdsStandInNote = 67;
  static constexpr int kAdsBanner = 68;
  static constexpr int kAdClosesInFormat = 69;   ///< "{0}": whole seconds left
  static constexpr int kAdCloseWithX = 70;
  static constexpr int kDebug = 71;  ///< the debug console's title
  static constexpr int kWorldFormat = 74;
  // From 75 on: rows that data files name (skins.json "text", overlay.json "text").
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

/// The table's words for a caption the game's own code writes ("" when the table lacks them).
std::string CaptionText(Caption caption);

/// The table's words for what the ads stand-in draws ("" when the table lacks them).
std::string AdsWordsText(sdk::AdsPanel::Word word);

/// Text `id` in the language in use ("" when the table lacks it, said once).
std::string Tx(int id);
/// Text `id` with "{0}" replaced by `value`.
std::string Tx(int id, const std::string& value);
/// The text, underscores as line breaks.
std::string TxLines(int id);

}  // namespace content
