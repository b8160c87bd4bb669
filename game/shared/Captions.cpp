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
  }
  return "";
}

std::string Captions::Get(Caption caption) {
  if (const Lookup& lookup = LookupSlot()) {
    std::string words = lookup(caption);
    if (!words.empty()) return words;
  }
  return English(caption);
}

std::string Captions::Get(Caption caption, const std::string& value) {
  std::string s = Get(caption);
  const size_t at = s.find("{0}");
  if (at != std::string::npos) s.replace(at, 3, value);
  return s;
}
