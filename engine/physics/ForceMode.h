// How a force given to a rigid body is applied.
#pragma once

namespace engine {

enum class ForceMode {
  Force,           ///< newtons, spread over the next step; the body's mass matters
  Acceleration,    ///< units/s², spread over the next step; mass ignored
  Impulse,         ///< an instant change of momentum: velocity += J / mass at once
  VelocityChange,  ///< an instant change of velocity; mass ignored
};

}  // namespace engine
