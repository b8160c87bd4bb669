#include "app/LevelReporter.h"

#include <cstdio>

#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"

namespace app {

void LevelReporter::Update() {
  Tarnkit::LevelManager* lm = Tarnkit::LevelManager::Instance;
  if (!lm) return;
  if (_watched.get() != lm) {
    // A new level: its number is the saved one until the level is won.
    _watched = lm;
    _reported = false;
    _levelNumber = Tarnkit::SaveManager::saveContainer.progression.level;
  }
  const auto& s = lm->stats();
  if (_reported || !s.ended()) return;
  _reported = true;
  ++levelsFinished;
  if (s.won) ++levelsWon;
  std::printf("level %d: %s in %lld frames, %d tiles captured, %d fights won, %d fights lost\n", _levelNumber,
              s.won ? "won" : "lost", static_cast<long long>(s.frames()), s.tilesCaptured, s.fightsWon, s.fightsLost);
  std::fflush(stdout);
}

}  // namespace app
