// Where the game's data files are, and the data assets loaded from them once per process.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/shared/Team.h"

namespace content {

/// The assets folder: $TL_ASSETS when set, else the source tree's assets/ (built in).
std::string AssetsDirectory();
/// A file inside the assets folder.
std::string AssetPath(const std::string& relative);

/// The sides, read once from assets/teams.json; never changed afterwards.
class Teams {
 public:
  /// Loads the teams (again, after a test changed the folder); throws AssetError on a bad file.
  static void Load();
  /// The team of that name, or null. Loads on first use.
  static const Team* Find(const std::string& name);
  static const Team& Ally();
  static const Team& Enemy();
  static const Team& Neutral();
  static std::set<std::string> Names();
  /// The side whose health systems sit on physics layer `layer`, or null.
  static const Team* ByHealthLayer(int layer);

 private:
  static std::vector<Team>& All();
};

}  // namespace content
