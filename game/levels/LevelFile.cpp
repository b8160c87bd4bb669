/*
 * Turns level JSON into a LevelFile and checks it while reading, so a level that is returned has
 * passed every check here. Load and Parse both end in Read, which takes the size first because the
 * cell bounds depend on it, then the group, the loose tiles and the walls. These share one map of
 * taken cells, so no two of them can stand on the same cell. Whether the enemies can be beaten is
 * checked last, since that needs the finished lists. A failed check leaves through
 * JsonReader::Fail on the reader of the field at fault.
 */
#include "game/levels/LevelFile.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/shared/JsonAsset.h"

namespace Tarnkit {

namespace {

// Both "" and "none" are accepted for no unit; ReadTile stores either as an empty string.
const std::set<std::string> kUnits = {"", "none", "soldier", "turret2", "turret4"};

glm::ivec2 ReadCell(const JsonReader& r, glm::ivec2 size) {
  if (r.Size() != 2) r.Fail("a cell [x, z]");
  // Cells count from 0, so a size of [7, 11] allows x from 0 to 6 and z from 0 to 10.
  const int x = r.Element(0).Int(0, size.x - 1);
  const int z = r.Element(1).Int(0, size.y - 1);
  return {x, z};
}

std::string Known(const JsonReader& r, const std::set<std::string>& names, const std::string& what) {
  const std::string s = r.String();
  if (!names.count(s)) {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + (n.empty() ? "\"\"" : n);
    r.Fail(what + " (one of " + list + ")");
  }
  return s;
}

LevelFile::TileEntry ReadTile(const JsonReader& r, glm::ivec2 size, const std::set<std::string>& teams,
                             const std::string& groupTeam) {
  LevelFile::TileEntry t;
  t.cell = ReadCell(r.Field("at"), size);
  // An empty groupTeam marks a loose tile, which must name its own team. A tile in a group
  // inherits the group's team; it may repeat that team but not contradict it.
  if (groupTeam.empty()) {
    t.team = Known(r.Field("team"), teams, "a team");
  } else {
    t.team = groupTeam;
    if (r.Has("team") && r.Field("team").String() != groupTeam) r.Field("team").Fail("the group's team '" + groupTeam + "'");
  }
  t.level = r.IntOr("level", 1, 1, 9999);
  t.unit = r.Has("unit") ? Known(r.Field("unit"), kUnits, "a unit") : "";
  if (t.unit == "none") t.unit.clear();
  return t;
}

// Flood fill from the first tile through the four side neighbours; the tiles are connected when it
// reaches as many cells as exist. Tiles at [0, 0] and [1, 1] touch only at a corner, so they fail.
bool Connected(const std::vector<LevelFile::TileEntry>& tiles) {
  if (tiles.empty()) return true;
  std::set<std::pair<int, int>> cells;
  for (const auto& t : tiles) cells.insert({t.cell.x, t.cell.y});
  std::set<std::pair<int, int>> seen{{tiles[0].cell.x, tiles[0].cell.y}};
  std::vector<std::pair<int, int>> stack{{tiles[0].cell.x, tiles[0].cell.y}};
  while (!stack.empty()) {
    auto [x, z] = stack.back();
    stack.pop_back();
    for (auto [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      std::pair<int, int> n{x + dx, z + dz};
      // The insert succeeds only on the first visit, so a cell is pushed once and the loop ends.
      if (cells.count(n) && seen.insert(n).second) stack.push_back(n);
    }
  }
  return seen.size() == cells.size();
}

// A fight is won by a group level at least the enemy tile's. The best order takes every
// other tile first, then the enemies from the weakest up, each adding its level; an enemy
// out of reach even then makes the level one that can only be lost.
void CheckEnemiesCanBeBeaten(const LevelFile& level, const JsonReader& root, const std::set<std::string>& enemies) {
  // Example: a group of level 1, a neutral tile of 1 and enemies of 3 and 2. Reach starts at 1 + 1
  // = 2, which beats the enemy of 2 and grows to 4, which beats the enemy of 3. With enemies of 3
  // and 4 instead, the first fight already fails, as 3 > 2.
  long long reach = 0;
  for (const LevelFile::TileEntry& t : level.groups.front().tiles) reach += t.level;
  std::vector<size_t> foes;
  for (size_t i = 0; i < level.tiles.size(); ++i) {
    if (enemies.count(level.tiles[i].team)) {
      foes.push_back(i);
    } else {
      reach += level.tiles[i].level;
    }
  }
  // Indexes are sorted instead of the tiles, so i still matches the element of the file's "tiles"
  // list that the message points to.
  std::stable_sort(foes.begin(), foes.end(), [&](size_t a, size_t b) { return level.tiles[a].level < level.tiles[b].level; });
  for (size_t i : foes) {
    if (level.tiles[i].level > reach) {
      root.Field("tiles").Element(i).Field("level").Fail(
          "at most " + std::to_string(reach) + ", the most the player's group can reach before this fight (the level could never be won)");
    }
    reach += level.tiles[i].level;
  }
}

}  // namespace

glm::vec3 LevelFile::CellToWorld(glm::ivec2 cell) const {
  // Subtracting half of size - 1 puts the middle of the arena on the origin. For a size of [7,
  // 11], cell [3, 5] lands on (0, 0) and cell [0, 0] on (-7.5, -12.5). The cell's y becomes the
  // world's z.
  const glm::vec2 centre = (glm::vec2(cell) - (glm::vec2(size) - 1.0f) * 0.5f) * kCellSize;
  return {centre.x, 0.0f, centre.y};
}

int LevelFile::CapturableCount() const { return static_cast<int>(tiles.size()); }

LevelFile LevelFile::Parse(const std::string& jsonText, const std::string& fileName,
                           const std::set<std::string>& teams, const std::set<std::string>& enemies) {
  return Read(JsonReader::ParseObject(jsonText, fileName), fileName, teams, enemies);
}

LevelFile LevelFile::Read(const nlohmann::json& doc, const std::string& fileName, const std::set<std::string>& teams,
                          const std::set<std::string>& enemies) {
  JsonReader::ExpectObject(doc, fileName);
  const JsonReader root(doc, fileName);
  LevelFile level;
  level.file = fileName;
  // A level without a name gets fileName, which is the whole path when it comes through Load.
  level.name = root.StringOr("name", fileName);
  const JsonReader size = root.Field("size");
  if (size.Size() != 2) size.Fail("[width, depth] in cells");
  level.size = {size.Element(0).Int(3, 60), size.Element(1).Int(3, 60)};

  // Maps each occupied cell to the JSON path of what took it, so a clash can name the earlier
  // owner. emplace leaves an existing entry as it is.
  std::map<std::pair<int, int>, std::string> taken;
  auto claim = [&](const TileEntry& t, const JsonReader& where) {
    const auto key = std::make_pair(t.cell.x, t.cell.y);
    auto [it, fresh] = taken.emplace(key, where.path());
    if (!fresh) where.Field("at").Fail("a free cell (" + it->second + " stands there)");
  };

  const JsonReader groups = root.Field("groups");
  if (groups.Size() == 0) groups.Fail("at least the player's group");
  // Only the player's group moves and captures; a tile held by another group is touched
  // through that group's body, never on its own, so it could never be taken.
  if (groups.Size() > 1) {
    groups.Element(1).Fail("no second group: only the player's group can capture, and a tile held by another "
                           "group can never be taken (put its tiles under \"tiles\")");
  }
  for (size_t g = 0; g < groups.Size(); ++g) {
    const JsonReader gr = groups.Element(g);
    GroupEntry group;
    group.team = Known(gr.Field("team"), teams, "a team");
    if (g == 0 && group.team != "ally") gr.Field("team").Fail("\"ally\": the player's group comes first");
    const JsonReader list = gr.Field("tiles");
    if (list.Size() == 0) list.Fail("at least one tile");
    for (size_t i = 0; i < list.Size(); ++i) {
      TileEntry t = ReadTile(list.Element(i), level.size, teams, group.team);
      claim(t, list.Element(i));
      group.tiles.push_back(t);
    }
    // Runs after claim has refused duplicate cells, so a failure here means a real gap between
    // tiles.
    if (!Connected(group.tiles)) list.Fail("tiles that touch side by side (a group is one rigid piece)");
    level.groups.push_back(std::move(group));
  }
  if (root.Has("tiles")) {
    const JsonReader list = root.Field("tiles");
    for (size_t i = 0; i < list.Size(); ++i) {
      // The empty group team makes ReadTile demand a "team" on each loose tile.
      TileEntry t = ReadTile(list.Element(i), level.size, teams, "");
      claim(t, list.Element(i));
      level.tiles.push_back(t);
    }
  }
  if (root.Has("walls")) {
    const JsonReader list = root.Field("walls");
    for (size_t i = 0; i < list.Size(); ++i) {
      const glm::ivec2 cell = ReadCell(list.Element(i), level.size);
      // A wall is a bare [x, z] pair with no "at" field, so it enters the map directly instead of
      // through claim, and the message points at the wall itself.
      auto [it, fresh] = taken.emplace(std::make_pair(cell.x, cell.y), list.Element(i).path());
      if (!fresh) list.Element(i).Fail("a free cell (" + it->second + " stands there)");
      level.walls.push_back(cell);
    }
  }
  // Only loose tiles count as capturable, so a missing or empty "tiles" list is refused here.
  if (level.CapturableCount() == 0) root.Fail("at least one tile to capture outside the player's group");
  // Relies on the group check above, because it reads groups.front().
  CheckEnemiesCanBeBeaten(level, root, enemies);
  return level;
}

LevelFile LevelFile::Load(const std::string& path, const std::set<std::string>& teams,
                          const std::set<std::string>& enemies) {
  return Read(JsonReader::ParseFile(path), path, teams, enemies);
}

}  // namespace Tarnkit
