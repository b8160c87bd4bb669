// A designed level as stored in assets/levels/*.json: the arena's size, the tile groups (the
// player's first) and the loose tiles, on the 2.5-unit grid.
//
//   { "name": "First steps", "size": [7, 11],
//     "groups": [ { "team": "ally", "tiles": [ { "at": [3, 1], "level": 1 } ] } ],
//     "tiles":  [ { "at": [3, 5], "team": "neutral", "level": 1 },
//                 { "at": [1, 8], "team": "enemy", "level": 3, "unit": "soldier" } ],
//     "walls":  [ [2, 6], [3, 6] ] }
//
// Cells count from the arena's lower-left corner (x to the right, z forward); the arena is
// centred on the world origin and walled on its four sides; "walls" (optional) are blocks
// of wall standing on single cells inside it, which stop a throw as the outer walls do.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace Tarnkit {

class LevelFile {
 public:
  static constexpr float kCellSize = 2.5f;  ///< the slot grid step, world units

  struct TileEntry {
    glm::ivec2 cell{0};
    std::string team;   ///< a team asset's name
    int level = 1;
    std::string unit;   ///< "" (none), "soldier", "turret2" or "turret4"
  };
  struct GroupEntry {
    std::string team;
    std::vector<TileEntry> tiles;  ///< first tile carries the group's label
  };

  std::string file;  ///< where it was read from, for messages
  std::string name;
  glm::ivec2 size{0};  ///< cells along x and z
  std::vector<GroupEntry> groups;  ///< the player's group, the only one
  std::vector<TileEntry> tiles;    ///< loose tiles
  std::vector<glm::ivec2> walls;   ///< cells taken by a block of wall

  /// The world position of a cell's centre (y = 0).
  glm::vec3 CellToWorld(glm::ivec2 cell) const;
  /// Half the arena's extent in world units along x and z.
  glm::vec2 HalfExtent() const { return glm::vec2(size) * (kCellSize * 0.5f); }
  /// Tiles a level must have captured to be won: every loose tile.
  int CapturableCount() const;

  /// Reads and checks a level file; throws AssetError naming the file, the field and what
  /// was expected. `teams` lists the known team names, `enemies` those of them that fight.
  /// Only a level that can be won passes: the player's group is the one group (another
  /// group's tiles could never be captured), and every enemy tile can be beaten once the
  /// group has taken everything else and the weaker enemies.
  static LevelFile Load(const std::string& path, const std::set<std::string>& teams,
                        const std::set<std::string>& enemies = {"enemy"});
  /// Checks parsed JSON text as Load does; `fileName` is used in messages.
  static LevelFile Parse(const std::string& jsonText, const std::string& fileName,
                         const std::set<std::string>& teams, const std::set<std::string>& enemies = {"enemy"});
  /// Checks a parsed document (an object) as Load does.
  static LevelFile Read(const nlohmann::json& doc, const std::string& fileName, const std::set<std::string>& teams,
                        const std::set<std::string>& enemies = {"enemy"});
};

}  // namespace Tarnkit
