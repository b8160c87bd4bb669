// The game's loading screen: a mask whose uniform scale closes over the game (fade-in) and
// opens again (fade-out).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/loading/LoadingScreen.h"

class DefaultLoadingScreen : public Framework::LoadingScreen {
 public:
  engine::Ref<engine::Transform> mask;  ///< scaled (value, value, value)
  float animationTime = 0.5f;           ///< seconds of each animation
  float maxScale = 5.0f;                ///< the mask's scale when the screen is open

  /// Mask scale from maxScale down to 0 over animationTime, linear.
  engine::Routine FadeIn() override;
  /// Mask scale from 0 up to maxScale over animationTime, linear.
  engine::Routine FadeOut() override;

 private:
  /// Runs the framework's interpolation on unscaled time (a loading must not stall while
  /// the game is paused) and waits for it.
  engine::Routine Animate(float from, float to);
};
