// The boot loader: lives in the first scene, survives every later load and applies the
// build settings' frame rate once.
#pragma once

#include "engine/core/Component.h"
#include "game/shared/BuildSettings.h"

namespace Tarnkit {

class Loader : public engine::Behaviour {
 public:
  bool isGameLoaded = false;                   ///< set by the first LoadGameScene
  const BuildSettings* buildSettings = nullptr;  ///< the asset whose targetFPS is applied

  /// Keeps its object across scene loads.
  void Awake() override;
  /// LoadGameScene().
  void Start() override;
  /// Applies buildSettings.targetFPS the first time; later calls do nothing. It loads no
  /// scene. Public so that a debug tool can ask again (to no effect).
  void LoadGameScene();
};

}  // namespace Tarnkit
