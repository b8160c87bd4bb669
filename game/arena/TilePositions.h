// Keeps every enabled tile's `worldPos` current: once a frame, before the behaviours'
// updates, it copies the world position of each tile that can have moved since the last
// frame. A level has thousands of resting tiles and a few dozen in the player's group, so
// it looks only at the tiles below another object (a group moves as one body, carrying
// them) and at resting tiles whose own transform was changed (told by the transform).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

class Tile;

class TilePositions : public engine::Subsystem {
 public:
  explicit TilePositions(engine::Engine&) {}

  /// Starts keeping `tile` (enabled); its position is copied at the next frame.
  void Add(Tile* tile);
  /// Stops keeping `tile` (disabled or destroyed).
  void Remove(Tile* tile);
  /// The tile's own transform changed (moved, or put under another object or the root).
  void MarkChanged(Tile* tile);

  void OnLatchInput() override;

  size_t count() const { return _entries.size(); }

 private:
  struct Entry {
    Tile* tile;
    engine::Transform* transform;
    bool follows;  // below another object: may move every frame without being told
    bool changed;
  };
  std::vector<Entry> _entries;
};
