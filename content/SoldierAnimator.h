// The soldier model's animator controller: idle, the shooting loop, flinches, fall, stand-up.
#pragma once

#include <memory>

#include "engine/animation/AnimatorController.h"

namespace content {

/// Clip lengths of the soldier's motions, seconds.
struct SoldierMotion {
  static constexpr float kShotLoop = 0.4f;   ///< one shot per loop: the soldier's rate of fire
  static constexpr float kShotTime = 0.05f;  ///< the shot's moment in the loop
  static constexpr float kFlinch = 0.25f;
  static constexpr float kFall = 0.55f;
  static constexpr float kStandUp = 0.5f;
  static constexpr float kFallenPitch = -84.0f;  ///< on its back (degrees about X)
};

/// Shared by every soldier (a data asset). Parameters "Shoot" (bool), "GetHit", "Dead",
/// "Revive" (triggers). Tracks drive "" (the model: flinch, fall, stand-up) and "Gun"
/// (recoil). The shooting loop's event calls Unit_AE::Shoot on the model. A hit while
/// shooting plays a flinching copy of the loop, which keeps the rate of fire: under heavy
/// fire a soldier still shoots once per loop.
std::shared_ptr<const engine::AnimatorController> SoldierController();

}  // namespace content
