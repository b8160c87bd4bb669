// Which tutorial the start screen shows. The start screen takes it as its nested
// StartScreen::eTutoOnScreen; it lives here because GameSettings, a shared asset, holds one.
#pragma once

#include <cstdint>

namespace Tarnkit {

enum class eTutoOnScreen : int32_t {
  None = 0,
  TapSwerve = 1,
  TapHold = 2,
  TapSlide = 3,
  VirtualStickTuto = 4,  ///< shown by the gameplay HUD (its stick's hand), not the start screen
};

}  // namespace Tarnkit
