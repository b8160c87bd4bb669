// Watches each level to its end and prints the line scripts read:
//   level 3: won in 1834 frames, 7 tiles captured, 1 fights won, 0 fights lost
//   level 4: cannot be played, passed over (<file>: <field>: expected …)
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tarnkit {
class LevelManager;
}

namespace app {

class LevelReporter : public engine::Behaviour {
 public:
  int levelsToPlay = 0;  ///< stop after this many finished levels (0: never)
  int levelsFinished = 0;
  int levelsWon = 0;
  /// After the last level to play has finished and its result window has shown (or, if
  /// none comes, kResultGraceFrames after the end), so a run ends on the result screen.
  bool done() const { return levelsToPlay > 0 && levelsFinished >= levelsToPlay && _resultSeen; }

  static constexpr int kResultGraceFrames = 150;

  void Update() override;

 private:
  engine::Ref<Tarnkit::LevelManager> _watched;  // a new level may reuse the old address
  int _levelNumber = 0;
  bool _reported = false;
  bool _resultSeen = false;
  int _framesSinceEnd = 0;
};

}  // namespace app
