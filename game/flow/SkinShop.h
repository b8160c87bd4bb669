// Buying and wearing skins: the coins come off the money value (the saved total), and what
// the player owns and wears is kept in the stored preferences, so it survives a restart.
#pragma once

#include <string>

#include "framework/values/Values.h"
#include "game/flow/SkinCatalogue.h"

class SkinShop {
 public:
  /// Stored preferences: the ids of the skins bought, comma-separated, and the skin worn of
  /// each kind. Free skins are owned without being listed.
  static constexpr const char* kOwnedKey = "OwnedSkins";
  static constexpr const char* kEquippedTileKey = "EquippedTileSkin";
  static constexpr const char* kEquippedUnitKey = "EquippedUnitSkin";

  enum class Result {
    Bought,          ///< coins paid, the skin owned and worn
    Equipped,        ///< an owned skin is now worn
    AlreadyOwned,    ///< Buy of a skin the player has: nothing changes (Equip it)
    NotEnoughCoins,  ///< the price is more than the coins: nothing changes
    NotOwned,        ///< Equip of a skin not bought yet: nothing changes
    Unknown,         ///< no skin of that id
    NotSaved,        ///< the preferences could not be written: nothing changes, no coin is paid
  };

  /// Both must outlive the shop; `money` is the saved coin total (see SavedMoney).
  SkinShop(const SkinCatalogue& catalogue, Framework::Int64Value& money) : _catalogue(&catalogue), _money(&money) {}

  const SkinCatalogue& catalogue() const { return *_catalogue; }
  bool Owns(const std::string& id) const;
  bool IsEquipped(const std::string& id) const;
  /// The skin worn of `kind`: the stored one when it is known and owned, else the default.
  const Skin* Equipped(SkinKind kind) const;
  /// True when the coins cover the skin's price.
  bool CanAfford(const Skin& skin) const;

  /// Pays the price and wears the skin. The purchase is stored before the coins go, so a
  /// crash between the two never takes coins for nothing.
  Result Buy(const std::string& id);
  /// Wears an owned skin (stored at once).
  Result Equip(const std::string& id);

  /// Counts every change of what is worn, for looks that follow it (one compare a frame).
  static int Version() { return _version; }

  /// What a player reads about a result ("NOT ENOUGH COINS", ...); empty for none.
  static std::string Message(Result result);

 private:
  bool Store(const Skin& skin, bool addToOwned);
  const SkinCatalogue* _catalogue;
  Framework::Int64Value* _money;
  static inline int _version = 0;
};
