// The scene-initialiser interface: components of a freshly loaded scene that the loading
// manager runs, each to its end, before it ends the loading (the game controller enters
// the menu state from one).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "framework/levels/LevelEntry.h"
#include "framework/loading/LoadingProgress.h"
#include "framework/loading/LoadingSettings.h"

namespace Framework {

/// Implemented by a component (usually a Behaviour, on which the routine then runs, so it
/// ends with its object). The references stay valid for the whole loading.
class SceneInitializer {
 public:
  virtual ~SceneInitializer() = default;
  virtual engine::Routine InitializeBeforeLoadingEnds(const LoadingProgress& progress,
                                                      const LoadingSettings& settings,
                                                      const LevelEntry& entry) = 0;
  /// The initialiser's own scene object.
  virtual engine::GameObject* GetGameObject() = 0;
};

}  // namespace Framework
