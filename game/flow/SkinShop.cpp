/*
 * Keeps the owned and worn skins in the player preferences and takes prices from the money value.
 * Queries read the stored strings afresh and check them against the catalogue, so no copy can go
 * stale. Buy and Equip both write through Store, which puts the old strings back when saving
 * fails. The catalogue and money pointers are used unchecked, so both must be set beforehand.
 */
#include "game/flow/SkinShop.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "game/shared/Captions.h"
#include "game/shared/Saturating.h"

namespace {

const char* EquippedKey(SkinKind kind) {
  return kind == SkinKind::Tile ? SkinShop::kEquippedTileKey : SkinShop::kEquippedUnitKey;
}

std::vector<std::string> OwnedIds() {
  std::vector<std::string> ids;
  std::stringstream list(engine::PlayerPrefs::GetString(SkinShop::kOwnedKey));
  for (std::string id; std::getline(list, id, ',');) {
    // Skips empty pieces: "a,,b" gives a and b, and an empty string gives no ids.
    if (!id.empty()) ids.push_back(id);
  }
  return ids;
}

}  // namespace

bool SkinShop::Owns(const std::string& id) const {
  const Skin* skin = _catalogue->Find(id);
  if (!skin) return false;
  // Free skins count as owned without being in the stored list.
  if (skin->price == 0) return true;
  for (const std::string& owned : OwnedIds()) {
    if (owned == id) return true;
  }
  return false;
}

const Skin* SkinShop::Equipped(SkinKind kind) const {
  // A stored id that is unknown (a skin taken out of the catalogue), of the other kind or
  // not owned (an edited file) falls back to the default: the game never shows a look the
  // player did not get.
  const Skin* skin = _catalogue->Find(engine::PlayerPrefs::GetString(EquippedKey(kind)));
  if (skin && skin->kind == kind && Owns(skin->id)) return skin;
  return _catalogue->Default(kind);
}

bool SkinShop::IsEquipped(const std::string& id) const {
  const Skin* skin = _catalogue->Find(id);
  // Comparing pointers is enough, as both lead into the same catalogue and its ids are unique.
  return skin && Equipped(skin->kind) == skin;
}

bool SkinShop::CanAfford(const Skin& skin) const { return _money->value() >= skin.price; }

// Makes `skin` the worn one of its kind and, for a purchase, also adds it to the owned list, in a
// single save. The version goes up only when that save succeeds.
bool SkinShop::Store(const Skin& skin, bool addToOwned) {
  const std::string ownedBefore = engine::PlayerPrefs::GetString(kOwnedKey);
  const std::string equippedBefore = engine::PlayerPrefs::GetString(EquippedKey(skin.kind));
  // The first id gets no leading comma: "" becomes "a", then "a" becomes "a,b".
  if (addToOwned) engine::PlayerPrefs::SetString(kOwnedKey, ownedBefore.empty() ? skin.id : ownedBefore + "," + skin.id);
  engine::PlayerPrefs::SetString(EquippedKey(skin.kind), skin.id);
  if (engine::PlayerPrefs::Save()) {
    ++_version;
    return true;
  }
  // Not on disk: nothing happened, in memory either.
  engine::PlayerPrefs::SetString(kOwnedKey, ownedBefore);
  engine::PlayerPrefs::SetString(EquippedKey(skin.kind), equippedBefore);
  return false;
}

SkinShop::Result SkinShop::Buy(const std::string& id) {
  const Skin* skin = _catalogue->Find(id);
  if (!skin) return Result::Unknown;
  if (Owns(id)) return Result::AlreadyOwned;
  if (!CanAfford(*skin)) return Result::NotEnoughCoins;
  // Stored before the coins are taken, so a failed save costs the player nothing.
  if (!Store(*skin, true)) return Result::NotSaved;
  // CanAfford has shown that the balance covers the price, so it cannot go below zero: 300 coins
  // less a price of 250 leaves 50.
  _money->SetValue(Tarnkit::AddCoinsSaturated(_money->value(), -skin->price));
  return Result::Bought;
}

SkinShop::Result SkinShop::Equip(const std::string& id) {
  const Skin* skin = _catalogue->Find(id);
  if (!skin) return Result::Unknown;
  if (!Owns(id)) return Result::NotOwned;
  // Already worn: reported as success without another save or a new version.
  if (IsEquipped(id)) return Result::Equipped;
  return Store(*skin, false) ? Result::Equipped : Result::NotSaved;
}

std::string SkinShop::Message(Result result) {
  switch (result) {
    case Result::Bought: return Captions::Get(Caption::Bought);
    case Result::Equipped: return Captions::Get(Caption::Equipped);
    // Gives no text, so the shop's message line stays blank; the same goes for Unknown.
    case Result::AlreadyOwned: return "";
    case Result::NotEnoughCoins: return Captions::Get(Caption::NotEnoughCoins);
    case Result::NotOwned: return Captions::Get(Caption::BuyItFirst);
    case Result::Unknown: return "";
    case Result::NotSaved: return Captions::Get(Caption::NotSaved);
  }
  return "";
}
