// Where the on-screen joystick is found: a data asset that the joystick's own object fills.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Joystick.h"

/// Outlives scenes, so it holds a weak handle to the joystick of the current one.
struct JoystickRef {
  engine::Ref<engine::Joystick> joystick;  ///< set at run time by JoystickRefSetter
};
