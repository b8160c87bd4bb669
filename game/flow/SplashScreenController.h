// The splash scene's controller: on its first frame it starts the first loading, behind
// the splash's loading screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/levels/LevelCollection.h"
#include "framework/loading/LoadingScreen.h"

class SplashScreenController : public engine::Behaviour {
 public:
  Framework::LevelCollection* m_levelCollection = nullptr;  ///< the collection loaded from
  engine::Ref<Framework::LoadingScreen> m_splashLoadingScreen;

  /// Loads the collection's entry for the saved level (LevelSelection; the first entry on
  /// a first run, or when no catalogue is known), so that the loading names the level the
  /// level manager will create. An empty collection starts nothing.
  void Start() override;

 private:
  /// Run when the loading starts: waits one frame.
  engine::Routine LoadingStarted();
};
