// On the joystick's object: publishes the joystick through its JoystickRef asset.
#pragma once

#include "engine/core/Component.h"

struct JoystickRef;

class JoystickRefSetter : public engine::Behaviour {
 public:
  JoystickRef* joystickRef = nullptr;  ///< the asset to fill

  /// joystickRef->joystick = the joystick on this object.
  void Awake() override;
};
