// The level catalogue as stored in assets/catalogue*.json: which level files are played, in
// which order, as plain levels or as worlds of steps.
//
//   { "levelProgressionTypeOnStartScreen": "Bar", "levelProgressionTypeOnGameplay": "Bar",
//     "simpleLevels": [ { "level": "level01.json", "type": "Normal", "coinsReward": 10 } ],
//     "worldLevels":  [ { "subLevels": [ { "level": "w1-1.json", "type": "Boss" } ] } ],
//     "worldEnvironmentSprites": [ "world1.png" ] }
//
// "coinsReward" (coins for winning the level, 0 to kMaxCoinsReward) may be left out: the
// n-th entry of its list (0-based, worlds counted one after another) then pays
// DefaultCoinsReward(n) = 10 + 5 n.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/levels/LevelSettings.h"

namespace Tarnkit {

class CatalogueFile {
 public:
  struct Entry {
    std::string levelFile;  ///< a file name under assets/levels/
    LevelSettings::LevelType type = LevelSettings::LevelType::Normal;
    int coinsReward = 0;  ///< coins granted for winning it
    /// Why the entry does not read (file, field, what was expected); empty for a good one.
    /// A bad entry keeps its place, so the levels after it keep their numbers.
    std::string problem;
  };

  static constexpr int kMaxCoinsReward = 1000000;
  /// The reward of the `position`-th entry of a list when the file gives none.
  static int DefaultCoinsReward(int position) { return 10 + 5 * position; }

  std::string file;
  LevelSettings::LevelProgressionType onStartScreen = LevelSettings::LevelProgressionType::None;
  LevelSettings::LevelProgressionType onGameplay = LevelSettings::LevelProgressionType::None;
  std::vector<Entry> simpleLevels;
  std::vector<std::vector<Entry>> worldLevels;
  /// The worlds' pictures, file names under assets/worlds/, in world order (they cycle).
  std::vector<std::string> worldEnvironmentSprites;

  /// Throws AssetError naming the file, the field and what was expected when the file as
  /// a whole does not read; an entry (or a world) that does not read only marks its place.
  static CatalogueFile Load(const std::string& path);
  static CatalogueFile Parse(const std::string& jsonText, const std::string& fileName);
  /// Reads a parsed document (an object) as Load does.
  static CatalogueFile Read(const nlohmann::json& doc, const std::string& fileName);
};

}  // namespace Tarnkit
