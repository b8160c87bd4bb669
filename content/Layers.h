// The physics layers the game's objects sit on, and the collision matrix between them.
#pragma once

namespace content {

struct Layers {
  static constexpr int kDefault = 0;
  static constexpr int kTiles = 6;   ///< loose and grouped tiles (the slot probe looks here)
  static constexpr int kWalls = 7;   ///< the arena's walls
  // Team health layers come from assets/teams.json (8, 9, 10).

  /// Sets the matrix: tiles and walls meet; health layers touch only bullets (later).
  static void ConfigureCollisionMatrix();
};

}  // namespace content
