// Words the game's own code writes on screen (shop results, level labels, the unplayable
// level's sentence, the save file's notices, the level files' load messages). The game cannot read the text table itself, so content sets a lookup
// over it at start; without one the English words stand.
#pragma once

#include <functional>
#include <string>

enum class Caption {
  BuyFormat,            ///< "BUY {0}": the price
  Equip,                ///< "EQUIP"
  Equipped,             ///< "EQUIPPED"
  NotEnoughCoins,       ///< "NOT ENOUGH COINS"
  Bought,               ///< "BOUGHT!"
  BuyItFirst,           ///< "BUY IT FIRST"
  NotSaved,             ///< "COULD NOT SAVE - TRY AGAIN"
  LevelFormat,          ///< "Level {0}": the level number
  CoinsFormat,          ///< "Coins {0}": the coin total
  CannotBePlayedFormat,  ///< "Level {0} cannot be played.": the level number
  LevelShortFormat,      ///< "LVL {0}": a tile's or group's level
  SaveCannotOpenFormat,  ///< "Saved progress could not be opened ({0}). …": why
  SaveValuesResetFormat,  ///< "Some saved values could not be read ({0}); …": which
  SaveUnreadableFormat,  ///< "Saved progress could not be read ({0}); …": why
  SaveKeptAsFormat,      ///< "The original is kept as {0}.": the new name
  SaveNotKeptFormat,     ///< "The original could not be kept aside ({0}).": why
  SaveFailedFormat,      ///< "Progress could not be saved ({0}).": why
  UnplayableKeptFormat,  ///< "A level cannot be played and keeps its place: {0}": file, field, problem
  TileLeftEmptyFormat,   ///< "A tile stands empty: {0}": file, field, problem
  WorldPictureSkippedFormat,  ///< "A world picture could not be shown: {0}": picture, problem
  CatalogueNotReadFormat,     ///< "The level list could not be read: {0}": file, field, problem
  Count  ///< not a caption: the number of them
};

class Captions {
 public:
  /// Returns the words for a caption in the language in use ("" for none: the English stands).
  using Lookup = std::function<std::string(Caption)>;
  static void SetLookup(Lookup lookup) { LookupSlot() = std::move(lookup); }

  /// The caption in the language in use, else its English words.
  static std::string Get(Caption caption);
  /// The caption with "{0}" replaced by `value`.
  static std::string Get(Caption caption, const std::string& value);
  /// The English words (the table's first column says the same).
  static const char* English(Caption caption);

 private:
  static Lookup& LookupSlot() {
    static Lookup lookup;
    return lookup;
  }
};
