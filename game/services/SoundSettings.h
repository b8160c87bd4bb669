// The sound effect list the sound manager plays from (a data asset: the game fills it with
// its synthesised clips at start-up).
#pragma once

#include <vector>

#include "game/services/SoundManager.h"

namespace Tarnkit {

class SoundSettings {
 public:
  std::vector<SoundManager::SoundEffect> Li_SoundEffects;
};

}  // namespace Tarnkit
