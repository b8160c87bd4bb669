// The base of loading screens: what the loading manager shows while a scene loads.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace Framework {

/// The manager activates the screen's object, keeps it across the scene load, awaits
/// FadeIn before loading and FadeOut after the new scene's initialisers, then deactivates it.
/// Both routines run on the screen itself; the base versions end at once.
class LoadingScreen : public engine::Behaviour {
 public:
  /// Covers the game (runs before the old scene goes).
  virtual engine::Routine FadeIn();
  /// Uncovers the game (runs once the new scene is ready).
  virtual engine::Routine FadeOut();
};

}  // namespace Framework
