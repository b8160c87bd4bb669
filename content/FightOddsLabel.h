// Tints an enemy tile's level label by the odds of a fight with the player's group, so a
// player can tell at a glance which red tiles to attack: green when the group's level
// reaches the tile's (the fight is won), red when it does not. The outcome rule is the
// fight's own (a level at least the enemy's wins); this only shows it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextComponent;
}
class PlayerTileGroup;
class Tile;

namespace content {

class FightOddsLabel : public engine::Behaviour {
 public:
  static constexpr glm::vec4 kCanWin{0.42f, 1.0f, 0.45f, 1.0f};
  static constexpr glm::vec4 kWouldLose{1.0f, 0.38f, 0.34f, 1.0f};
  static constexpr glm::vec4 kNoFight{1.0f, 1.0f, 1.0f, 1.0f};

  /// Whether a group of `groupLevel` wins a fight against a tile of `tileLevel`.
  static bool GroupWins(int groupLevel, int tileLevel) { return groupLevel >= tileLevel; }
  /// The label colour of `tile` against the player's `group` (null: no group yet).
  static glm::vec4 ColorFor(const Tile& tile, const PlayerTileGroup* group);

  /// Recolours the label of the tile on this object when either level has changed.
  void Update() override;

 private:
  engine::Ref<PlayerTileGroup> _group;
  glm::vec4 _shown{-1.0f};
};

}  // namespace content
