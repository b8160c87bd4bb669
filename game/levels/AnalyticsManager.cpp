/*
 * Zeroes the saved level duration on Start or Complete, up to and including level
 * maxLevelsToSendEvents; later levels keep theirs.
 */
#include "game/levels/AnalyticsManager.h"

#include "game/levels/SaveManager.h"

namespace Tarnkit::Analytics {

void AnalyticsManager::LevelProgressionEvent(ProgressionStatus _status) {
  auto& p = SaveManager::saveContainer.progression;
  if (p.level <= maxLevelsToSendEvents &&
      (_status == ProgressionStatus::Start || _status == ProgressionStatus::Complete)) {
    p.levelDuration = 0.0f;
  }
}

}  // namespace Tarnkit::Analytics
