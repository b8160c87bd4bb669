#include "app/LevelReporter.h"

#include <cstdio>

#include "framework/windows/WindowManager.h"
#include "game/flow/EndGameWindow.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SaveManager.h"
#include "game/levels/UnplayableLevel.h"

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
  if (_reported) {
    // The level's result: its end-game window, which the flow opens a second after the end.
    ++_framesSinceEnd;
    for (Framework::Window* w : Framework::WindowManager::openWindows()) {
      _resultSeen = _resultSeen || dynamic_cast<EndGameWindow*>(w) != nullptr;
    }
    _resultSeen = _resultSeen || _framesSinceEnd >= kResultGraceFrames;
    return;
  }
  if (!s.ended()) return;
  _reported = true;
  _resultSeen = false;
  _framesSinceEnd = 0;
  ++levelsFinished;
  if (s.skipped) {
    // No result window follows: the next level loads at once.
    _resultSeen = true;
    const Tarnkit::UnplayableLevel* unplayable = lm->CurrentUnplayable();
    std::printf("level %d: cannot be played, passed over (%s)\n", _levelNumber,
                unplayable ? unplayable->reason.c_str() : "no reason given");
    std::fflush(stdout);
    return;
  }
  if (s.won) ++levelsWon;
  std::printf("level %d: %s in %lld frames, %d tiles captured, %d fights won, %d fights lost\n", _levelNumber,
              s.won ? "won" : "lost", static_cast<long long>(s.frames()), s.tilesCaptured, s.fightsWon, s.fightsLost);
  std::fflush(stdout);
}

}  // namespace app
