/*
 * Supplies on-screen words in two steps: the installed lookup is asked first, and the built-in
 * English table answers when there is no lookup or it returns an empty string. The Get that takes
 * a value builds on the plain one, so translated formats are filled in the same way as English
 * ones.
 */
#include "game/shared/Captions.h"

const char* Captions::English(Caption caption) {
  switch (caption) {
    case Caption::BuyFormat: return "BUY {0}";
    case Caption::Equip: return "EQUIP";
    case Caption::Equipped: return "EQUIPPED";
    case Caption::NotEnoughCoins: return "NOT ENOUGH COINS";
    case Caption::Bought: return "BOUGHT!";
    case Caption::BuyItFirst: return "BUY IT FIRST";
    case Caption::NotSaved: return "COULD NOT SAVE - TRY AGAIN";
    case Caption::LevelFormat: return "Level {0}";
    case Caption::CoinsFormat: return "Coins {0}";
    case Caption::CannotBePlayedFormat: return "Level {0} cannot be played.";
    case Caption::LevelShortFormat: return "LVL {0}";
    case Caption::SaveCannotOpenFormat:
      return "Saved progress could not be opened ({0}). It is left untouched; play starts afresh and will not save "
             "over it.";
    case Caption::SaveValuesResetFormat:
      return "Some saved values could not be read ({0}); they start from their defaults and the rest is kept.";
    case Caption::SaveUnreadableFormat: return "Saved progress could not be read ({0}); play starts from a new record.";
    case Caption::SaveKeptAsFormat: return "The original is kept as {0}.";
    case Caption::SaveNotKeptFormat: return "The original could not be kept aside ({0}).";
    case Caption::SaveFailedFormat: return "Progress could not be saved ({0}).";
    case Caption::UnplayableKeptFormat: return "A level cannot be played and keeps its place: {0}";
    case Caption::TileLeftEmptyFormat: return "A tile stands empty: {0}";
    case Caption::WorldPictureSkippedFormat: return "A world picture could not be shown: {0}";
    case Caption::CatalogueNotReadFormat: return "The level list could not be read: {0}";
    // With no default label a compiler can warn when a new caption has no words here.
    case Caption::Count: break;
  }
  return "";
}

std::string Captions::Get(Caption caption) {
  // An empty std::function tests false, so this block is skipped while no lookup is set.
  if (const Lookup& lookup = LookupSlot()) {
    std::string words = lookup(caption);
    if (!words.empty()) return words;
  }
  return English(caption);
}

std::string Captions::Get(Caption caption, const std::string& value) {
  std::string s = Get(caption);
  const size_t at = s.find("{0}");
  // Replaces the first "{0}" only, 3 being its length: "LVL {0}" with "7" gives "LVL 7". Words
  // without the mark come back unchanged.
  if (at != std::string::npos) s.replace(at, 3, value);
  return s;
}
