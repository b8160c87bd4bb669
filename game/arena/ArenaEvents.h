// What happens in the arena that the game's look and sound answer: captures and the ends of
// fights. The arena raises them and never depends on who listens (the particles, pop-ups,
// shakes and flashes in content; sounds and haptics subscribe the same way).
#pragma once

#include "engine/core/Event.h"

class Tile;
class TileGroup;

struct ArenaEvents {
  /// `tile` has just joined `group` by a capture (a touch, or a won fight); the group's
  /// level rose by `levelGained`. Raised after the tile is adopted and recoloured.
  static inline engine::Event<TileGroup&, Tile&, int> tileCaptured;
  /// A fight of `group` against the enemy tile `enemy` is settled: `won` or lost. Raised
  /// after the outcome is applied (a won fight raises tileCaptured first).
  static inline engine::Event<TileGroup&, Tile&, bool> fightEnded;
};
