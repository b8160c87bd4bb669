/*
 * Turns a tile of a level file into the blueprint of the unit to build there, and describes the
 * tiles where that fails. UnitFor and CheckUnits share UnitNameFor and ask the catalogue the same
 * questions in the same order, so a tile that CheckUnits reports is one for which UnitFor returns
 * null. A change to the rule in one must be made in the other.
 */
#include "content/UnitPlacement.h"

#include "content/Assets.h"
#include "content/UnitCatalogue.h"

namespace content {

using Tarnkit::LevelFile;

std::string UnitNameFor(const LevelFile::TileEntry& tile) {
  if (!tile.unit.empty()) return tile.unit;
  // A team that is not found counts as not enemy, so its unnamed tile gets a soldier too.
  const Team* team = Teams::Find(tile.team);
  const bool enemy = team && team->IsEnemy();
  return enemy ? "" : "soldier";
}

const UnitBlueprint* UnitFor(const LevelFile::TileEntry& tile) {
  const std::string name = UnitNameFor(tile);
  if (name.empty()) return nullptr;
  const UnitBlueprint* kind = UnitCatalogue::Find(name);
  return kind && UnitCatalogue::Problems(*kind).empty() ? kind : nullptr;
}

std::vector<std::string> CheckUnits(const LevelFile& level) {
  std::vector<std::string> out;
  // The second tile of the first group, for example, is reported under "groups[0].tiles[1].unit:
  // ".
  auto check = [&](const LevelFile::TileEntry& tile, const std::string& field) {
    const std::string where = level.file + ": " + field + ".unit: ";
    const std::string name = UnitNameFor(tile);
    const Team* team = Teams::Find(tile.team);
    if (name.empty()) {
      if (team && team->IsEnemy()) {
        out.push_back(where + "expected a unit (soldier, turret2 or turret4) on an enemy tile; "
                      "without one its fight ends at once");
      }
      return;
    }
    const UnitBlueprint* kind = UnitCatalogue::Find(name);
    if (!kind) {
      out.push_back(where + "expected a known unit, found \"" + name + "\"; the tile stands empty");
      return;
    }
    for (const std::string& problem : UnitCatalogue::Problems(*kind)) {
      out.push_back(where + "the unit \"" + name + "\" cannot fight: " + problem + "; the tile stands empty");
    }
  };
  for (size_t g = 0; g < level.groups.size(); ++g) {
    for (size_t i = 0; i < level.groups[g].tiles.size(); ++i) {
      check(level.groups[g].tiles[i], "groups[" + std::to_string(g) + "].tiles[" + std::to_string(i) + "]");
    }
  }
  for (size_t i = 0; i < level.tiles.size(); ++i) check(level.tiles[i], "tiles[" + std::to_string(i) + "]");
  return out;
}

}  // namespace content
