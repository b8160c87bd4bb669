// Level files: whatever LevelFile::Load accepts is a level the arena can build, and
// whatever it refuses is refused with a message naming the file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "fuzz/FuzzCheck.h"
#include "game/levels/LevelFile.h"
#include "game/shared/JsonAsset.h"

namespace {

// Also handed to Load as the accepted teams, so the reader and CheckTile judge by the same list.
const std::set<std::string> kTeams = {"ally", "enemy", "neutral"};
const std::set<std::string> kUnits = {"", "soldier", "turret2", "turret4"};
const std::string kFile = "fuzz-level.json";

// Flood fill from the lowest cell over the four side neighbours; the tiles touch when it reaches
// every distinct cell. Cells (0,0), (1,0) and (3,0) fail: the fill reaches two of three. Diagonal
// contact does not count. The list must not be empty, because the first cell is dereferenced
// unchecked.
bool Touching(const std::vector<Tarnkit::LevelFile::TileEntry>& tiles) {
  std::set<std::pair<int, int>> cells, reached;
  for (const auto& t : tiles) cells.insert({t.cell.x, t.cell.y});
  std::vector<std::pair<int, int>> todo{*cells.begin()};
  reached.insert(todo.back());
  while (!todo.empty()) {
    const auto [x, z] = todo.back();
    todo.pop_back();
    for (const auto& next : {std::pair{x + 1, z}, std::pair{x - 1, z}, std::pair{x, z + 1}, std::pair{x, z - 1}}) {
      // A cell is queued only when newly reached, so each is visited once and the loop ends.
      if (cells.count(next) && reached.insert(next).second) todo.push_back(next);
    }
  }
  return reached.size() == cells.size();
}

// The caller passes one map for the whole level, so a loose tile on a group's cell is caught just
// like two tiles within one group.
void CheckTile(const Tarnkit::LevelFile& level, const Tarnkit::LevelFile::TileEntry& t,
               std::map<std::pair<int, int>, int>& taken) {
  FUZZ_CHECK(t.cell.x >= 0 && t.cell.x < level.size.x && t.cell.y >= 0 && t.cell.y < level.size.y,
             "cell (%d, %d) outside %dx%d", t.cell.x, t.cell.y, level.size.x, level.size.y);
  // A new key starts at 0, so the first tile makes it 1 and a second on that cell makes it 2 and
  // fails.
  FUZZ_CHECK(++taken[std::make_pair(t.cell.x, t.cell.y)] == 1, "two tiles on (%d, %d)", t.cell.x, t.cell.y);
  FUZZ_CHECK(kTeams.count(t.team), "unknown team '%s'", t.team.c_str());
  FUZZ_CHECK(t.level >= 1 && t.level <= 9999, "tile level %d", t.level);
  FUZZ_CHECK(kUnits.count(t.unit), "unknown unit '%s'", t.unit.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Through the file, as the game reads levels.
  static const std::string path = (fuzz::ScratchDirectory() / kFile).string();
  fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  Tarnkit::LevelFile level;
  try {
    // Only AssetError counts as a refusal; another exception type escapes and ends the run as a
    // crash.
    level = Tarnkit::LevelFile::Load(path, kTeams);
  } catch (const AssetError& e) {
    FUZZ_CHECK(fuzz::IsGoodMessage(e.what(), path), "message: %.300s", e.what());
    return 0;
  }
  FUZZ_CHECK(level.file == path, "file '%s'", level.file.c_str());
  FUZZ_CHECK(level.size.x >= 3 && level.size.x <= 60 && level.size.y >= 3 && level.size.y <= 60, "size %dx%d",
             level.size.x, level.size.y);
  FUZZ_CHECK(!level.groups.empty() && level.groups[0].team == "ally", "the player's group is not first");
  std::map<std::pair<int, int>, int> taken;
  for (const auto& group : level.groups) {
    // The empty test must come first, as Touching needs at least one tile.
    FUZZ_CHECK(!group.tiles.empty() && Touching(group.tiles), "a group in pieces or empty");
    for (const auto& t : group.tiles) {
      FUZZ_CHECK(t.team == group.team, "tile of team '%s' in a group of '%s'", t.team.c_str(), group.team.c_str());
      CheckTile(level, t, taken);
    }
  }
  for (const auto& t : level.tiles) CheckTile(level, t, taken);
  FUZZ_CHECK(level.CapturableCount() > 0, "nothing to capture");
  // The arena is placed from the size: every cell's centre lies inside the walls.
  const glm::vec2 half = level.HalfExtent();
  // By now the map holds the cell of every tile, grouped or loose. The comparison is strict: a
  // centre exactly on the wall line fails.
  for (const auto& [cell, count] : taken) {
    const glm::vec3 p = level.CellToWorld({cell.first, cell.second});
    FUZZ_CHECK(std::abs(p.x) < half.x && std::abs(p.z) < half.y, "cell centre outside the walls");
  }
  return 0;
}
