// The physics layers the game's objects sit on, and the collision matrix between them.
#pragma once

#include <vector>

namespace content {

struct Layers {
  static constexpr int kDefault = 0;
  static constexpr int kUI = 5;      ///< effects drawn by screen canvases; the world camera leaves them out
  static constexpr int kTiles = 6;   ///< loose and grouped tiles (the slot probe looks here)
  static constexpr int kWalls = 7;   ///< the arena's walls
  static constexpr int kCoins = 3;   ///< the win's coins: they land on tiles and walls, not on each other
  // Team health layers come from assets/teams.json (ally 8, enemy 9, neutral 10).

  /// The health layers of every team, as the team assets name them.
  static std::vector<int> HealthLayers();

  /// Sets the matrix. Tiles and walls meet; coins meet tiles and walls but not each other
  /// (thirty coins tumbling on one another cost more than the rest of the world). A health layer holds a side's health-system
  /// colliders and the bullets fired at that side: it meets only itself, so a bullet
  /// reaches the health systems of the side it was fired at and nothing else (it flies on
  /// through tiles and walls), and health colliders never touch tiles, walls or the other
  /// sides' health colliders.
  static void ConfigureCollisionMatrix();
};

}  // namespace content
