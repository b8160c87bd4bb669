// Which unit stands on each tile of a level file, and what a level's units get wrong.
#pragma once

#include <string>
#include <vector>

#include "game/levels/LevelFile.h"

namespace content {

struct UnitBlueprint;

/// The kind a tile carries: its `unit` field; a tile that names none carries a soldier,
/// except an enemy tile, which must name its unit (CheckUnits says so). "" is none.
/// Every tile the group may adopt thus brings a fighter: a neutral tile's soldier stands
/// idle (nobody fights the neutral side) until its tile joins the group.
std::string UnitNameFor(const Tarnkit::LevelFile::TileEntry& tile);

/// The unit built on the tile: null when it carries none or its kind cannot fight (see
/// CheckUnits), so a fight never waits on a unit that can neither shoot nor fall.
const UnitBlueprint* UnitFor(const Tarnkit::LevelFile::TileEntry& tile);

/// The level's unit problems, each naming the file, the field and what was expected:
/// an enemy tile without a unit (its fight ends at once), a kind the catalogue does not
/// have, or a kind that cannot fight (no weapon, no health system, a weapon without its
/// pools). The level still plays; such a tile stands empty.
std::vector<std::string> CheckUnits(const Tarnkit::LevelFile& level);

}  // namespace content
