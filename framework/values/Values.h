// The concrete observable values the game uses.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/values/ObservableValue.h"

namespace Framework {

/// What the joystick value carries: the stick's direction, each axis in [-1, 1].
struct JoystickInput {
  glm::vec2 joystick{0.0f};
  bool operator==(const JoystickInput&) const = default;
};

using IntValue = ObservableValue<int>;
/// A 64-bit count (the coin total, which passes the int range in long play).
using Int64Value = ObservableValue<int64_t>;
using Vector3Value = ObservableValue<glm::vec3>;
/// Holds a weak handle: reading it after the transform is gone gives null.
using TransformValue = ObservableValue<engine::Ref<engine::Transform>>;
using JoystickValue = ObservableValue<JoystickInput>;

}  // namespace Framework
