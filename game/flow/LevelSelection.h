// Which level entry is played. The save file's level number decides (the level manager
// creates the level it selects); the game flow's collections list the catalogue's levels
// in play order, so the entry at the saved level's place is the one being played, and a
// loading must name it for "next level", "retry" and the rewards to mean that level.
#pragma once

#include "framework/levels/LevelCollection.h"

namespace Tarnkit {
class LevelSettings;
}

class LevelSelection {
 public:
  /// The catalogue the saved level is looked up in; the gameplay scene's level manager's
  /// when none is set (tests and tools set one).
  static void SetLevelSettings(const Tarnkit::LevelSettings* settings) { _settings = settings; }
  static const Tarnkit::LevelSettings* levelSettings();

  /// The entry of `collection` at the saved level's place, or null when the collection is
  /// empty or no catalogue is known.
  static Framework::LevelCollection::Entry SavedLevelEntry(const Framework::LevelCollection& collection);
  /// `wanted` when it is the entry the saved level selects (or nothing is known about the
  /// saved level); otherwise the saved level's entry, with a message: the level manager
  /// will play that one whatever the loading names.
  static Framework::LevelCollection::Entry EntryToPlay(const Framework::LevelCollection& collection,
                                                      Framework::LevelCollection::Entry wanted);

 private:
  static inline const Tarnkit::LevelSettings* _settings = nullptr;
};
