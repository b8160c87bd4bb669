// Latches input at step 2 of every frame.
#pragma once

#include "engine/core/Subsystem.h"
#include "engine/input/Input.h"

namespace engine {

/// Made by whoever needs this frame's input (the app, the UI, tests that inject input).
class InputSystem : public Subsystem {
 public:
  explicit InputSystem(Engine&) {}
  void OnLatchInput() override { Input::Latch(); }
};

}  // namespace engine
