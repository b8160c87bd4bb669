// A player for headless runs and demos: throws the player's group with swipes towards the
// tiles it can capture or beat, as a person would with the mouse, and never into a fight
// its group's level would lose.
#pragma once

#include <glm/glm.hpp>

#include "app/FlowPlayer.h"
#include "engine/core/Component.h"

namespace app {

class AutoplayBot : public engine::Behaviour {
 public:
  static constexpr float kSwipePixels = 160.0f;

  void Update() override;

  /// The world axis to throw along next (±X or ±Z), or zero when there is nothing to do:
  /// the first throw of a planned series (ThrowPlanner) when there is one, else a throw in
  /// line with a target and clear of too-strong enemy tiles.
  static glm::vec3 ChooseDirection(int attempt);

 private:
  FlowPlayer _flow;  // taps the menu and the end-game windows
  enum class Step { Idle, Pressed, Dragged };
  Step _step = Step::Idle;
  glm::vec2 _from{0.0f};
  glm::vec2 _to{0.0f};
  int _cooldown = 0;
  int _attempt = 0;
};

}  // namespace app
