// The skins the player wears, as the arena shows them: the tile skin colours the player's
// side's tiles, the unit skin the marked parts of that side's soldiers and turrets. Where
// tiles and units are built they ask here for their side and colour, so a look made later
// (new meshes, materials) takes the skin through the same two calls.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/flow/SkinShop.h"
#include "game/shared/Team.h"

namespace content {

/// The shop over the catalogue in assets/skins.json (read on first use) and the saved coins.
SkinShop& Shop();
/// A skin's name as its card shows it: its text id's in the language in use, else its title.
std::string SkinTitle(const Skin& skin);
/// Why skins.json did not read (the shop then has only the free looks), or empty.
const std::string& SkinsError();

/// The player's side as it looks with the worn tile skin: the ally asset with the skin's
/// colour. One object for the process, so tiles that hold it follow a change of skin.
const Team& PlayerSide();
/// The side of that name for a level's tiles: the player's side wears its skin.
const Team* SideFor(const std::string& name);
/// The colour of a unit's marked parts on `team`'s side: the worn unit skin's on the
/// player's side, else a little darker than the side's tiles as they show (a unit stands
/// out on its tile).
glm::vec4 UnitColour(const Team& team);
/// The same without any skin: the look the game ships with.
glm::vec4 SideUnitColour(const Team& team);

/// One per gameplay scene: when the player equips a tile skin, the tiles on the player's
/// side take its colour at once (the level behind the shop shows the new look).
class SkinFollower : public engine::Behaviour {
 public:
  void LateUpdate() override;

 private:
  int _seenVersion = -1;
};

}  // namespace content
