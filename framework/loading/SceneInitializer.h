// The scene-initialiser interface: components of a freshly loaded scene that the loading
// manager runs, each to its end, before it ends the loading (the game controller enters
// the menu state from one).
#pragma once

#include <cstddef>
#include <vector>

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
  SceneInitializer() { Enlist(); }
  SceneInitializer(const SceneInitializer&) { Enlist(); }
  SceneInitializer& operator=(const SceneInitializer&) { return *this; }
  virtual ~SceneInitializer() {
    std::vector<SceneInitializer*>& all = Everyone();
    all[_listed] = all.back();
    all[_listed]->_listed = _listed;
    all.pop_back();
  }
  /// Every initialiser in being, in no fixed order: the loading manager picks those of its
  /// scene from here instead of walking the whole freshly built scene for them.
  static const std::vector<SceneInitializer*>& All() { return Everyone(); }

  virtual engine::Routine InitializeBeforeLoadingEnds(const LoadingProgress& progress,
                                                      const LoadingSettings& settings,
                                                      const LevelEntry& entry) = 0;
  /// The initialiser's own scene object.
  virtual engine::GameObject* GetGameObject() = 0;

 private:
  static std::vector<SceneInitializer*>& Everyone() {
    static std::vector<SceneInitializer*> all;
    return all;
  }
  void Enlist() {
    _listed = Everyone().size();
    Everyone().push_back(this);
  }
  size_t _listed = 0;  // place in Everyone()
};

}  // namespace Framework
