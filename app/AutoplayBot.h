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

  /// How the bot picks its throws.
  enum class Strategy {
    Planned,            ///< the planner's series, never into a fight it would lose
    NearestEnemyFirst,  ///< a naive player's: straight at the nearest enemy, whatever its level
  };
  Strategy strategy = Strategy::Planned;

  void Update() override;
  /// Swipes made so far (each a throw of the group).
  int throws() const { return _throws; }

  /// The world axis to throw along next (±X or ±Z), or zero when there is nothing to do:
  /// the first throw of a planned series (ThrowPlanner) when there is one, else a throw in
  /// line with a target and clear of too-strong enemy tiles. The naive strategy aims at the
  /// nearest enemy tile (lining up with it first) while one is left, then plays as planned.
  static glm::vec3 ChooseDirection(int attempt, Strategy strategy = Strategy::Planned);

 private:
  FlowPlayer _flow;  // taps the menu and the end-game windows
  enum class Step { Idle, Pressed, Dragged };
  Step _step = Step::Idle;
  glm::vec2 _from{0.0f};
  glm::vec2 _to{0.0f};
  int _cooldown = 0;
  int _attempt = 0;
  int _throws = 0;
};

}  // namespace app
