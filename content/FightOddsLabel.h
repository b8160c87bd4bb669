// Tints an enemy tile's level label by the odds of a fight with the player's group, so a
// player can tell at a glance which red tiles to attack: a green plate when the group's
// level reaches the tile's (the fight is won), a deep red one when it does not; the text
// stays white, which reads on both. The outcome rule is the
// fight's own (a level at least the enemy's wins); this only shows it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}
class PlayerTileGroup;
class Tile;

namespace content {

class FightOddsLabel : public engine::Behaviour {
 public:
  /// The plate's colours; also the colour of the group's level in the fight preview.
  static constexpr glm::vec4 kCanWin{0.1f, 0.62f, 0.22f, 1.0f};
  static constexpr glm::vec4 kWouldLose{0.62f, 0.04f, 0.1f, 1.0f};

  engine::Image* plate = nullptr;     ///< the label's plate (set by the tile's builder)
  glm::vec4 restingPlate{0.0f};       ///< its colour when no fight is in view

  /// Whether a group of `groupLevel` wins a fight against a tile of `tileLevel`.
  static bool GroupWins(int groupLevel, int tileLevel) { return groupLevel >= tileLevel; }
  /// The plate colour of `tile` against the player's `group`, or `resting` when no fight
  /// with it is in view (no group yet, or the tile is the group's).
  static glm::vec4 ColorFor(const Tile& tile, const PlayerTileGroup* group, glm::vec4 resting);

  /// Recolours the plate of the tile on this object when either level has changed.
  void Update() override;

 private:
  engine::Ref<PlayerTileGroup> _group;
  engine::Ref<Tile> _tile;  // the tile on this object, found once
  glm::vec4 _shown{-1.0f};
};

}  // namespace content
