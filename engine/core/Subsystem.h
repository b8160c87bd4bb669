// A system the engine steps at fixed points of the frame (physics, input, tweens, rendering).
#pragma once

namespace engine {

class Engine;

/// Made on first use with `Engine::GetSubsystem<T>()`; lives until the engine goes, after
/// every object has been destroyed. Hooks run in the order the subsystems were made.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void OnFixedStep() {}    ///< step 1, after every FixedUpdate: the physics step
  virtual void OnLatchInput() {}   ///< step 2: this frame's input
  virtual void OnAfterUpdate() {}  ///< step 4, after the routines: tweens
  virtual void OnRender() {}       ///< step 5, after deferred destruction
  virtual void OnSceneUnloaded() {}  ///< after a scene load destroyed the old objects
};

}  // namespace engine
