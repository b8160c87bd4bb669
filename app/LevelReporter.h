// Watches each level to its end and prints the line scripts read:
//   level 3: won in 1834 frames, 7 tiles captured, 1 fights won, 0 fights lost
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
  bool done() const { return levelsToPlay > 0 && levelsFinished >= levelsToPlay; }

  void Update() override;

 private:
  engine::Ref<Tarnkit::LevelManager> _watched;  // a new level may reuse the old address
  int _levelNumber = 0;
  bool _reported = false;
};

}  // namespace app
