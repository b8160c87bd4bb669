// What a loading shows and runs besides the scene load itself.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/loading/LoadingScreen.h"
#include "framework/windows/ParameterContainer.h"

namespace Framework {

struct LoadingSettings {
  /// Shown during the loading; may be empty (load without a screen).
  engine::Ref<LoadingScreen> loadingScreen;
  /// Makes the routine awaited when the loading starts (before the fade-in); may be empty.
  /// The manager keeps these settings for the whole loading, so the factory's captures
  /// outlive the routine it makes.
  std::function<engine::Routine()> loadingStarted;
  /// What the starter of the loading tells the new scene's initialisers (they get these
  /// settings), e.g. what to do once the level is loaded.
  ParameterContainer parameters;
};

}  // namespace Framework
