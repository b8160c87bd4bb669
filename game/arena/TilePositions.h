// Keeps every enabled tile's `worldPos` current: once a frame, before the behaviours'
// updates, it copies the world position of each tile that can have moved since the last
// frame. A level may hold thousands of resting tiles: those are told by the transforms on
// their chain (their own, the level's) when one of them changes, and copied only then. The
// tiles a body carries (a group's) are looked at every frame, and copied when their group
// has moved. A frame visits only those two lists, never every tile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

class Tile;

class TilePositions : public engine::Subsystem {
 public:
  explicit TilePositions(engine::Engine&) {}
  ~TilePositions() override;

  /// Starts keeping `tile` (enabled); its position is copied at the next frame.
  void Add(Tile* tile);
  /// Stops keeping `tile` (disabled or destroyed).
  void Remove(Tile* tile);
  /// A transform on the tile's chain changed (called from the tile's watch).
  void MarkChanged(const Tile* tile);

  void OnLatchInput() override;

  size_t count() const { return _entries.size(); }
  /// Grows each time the positions are copied: `worldPos` values read under one stamp are
  /// as they were.
  uint64_t stamp() const { return _stamp; }

 private:
  struct Entry {
    Tile* tile;
    engine::Transform* transform;
    uint64_t parentage;  // the chain's re-parenting stamp when its watches were hooked
    bool follows;        // carried by a body above it: copied every frame
    bool changed;        // on _changed
    int followSlot;      // its place in _followers, or -1
  };
  // A carried tile, with all that its copy each frame reads, side by side with the others:
  // a big group's thousands of tiles are walked every frame it moves.
  struct Follower {
    Tile* tile;
    // As of the last visit (any change of the tile's own transform brings one): its place
    // follows from its parent's matrix alone, without reading its transform.
    engine::Transform* parent;
    glm::vec3 local;
    bool changed;  // as its entry's: not visited since, `parent` and `local` may be stale
    // The parent chain's worldVersion when it was last copied (0: to be copied): a group
    // at rest is not copied again.
    uint64_t copiedAt;
  };
  void HookChain(Entry& e);
  static void UnhookChain(Tile* tile);
  void SetFollows(Entry& e, bool follows);

  std::vector<Entry> _entries;
  std::vector<Follower> _followers;  // the carried tiles
  std::vector<Tile*> _changed;    // told of a change since the last frame
  std::vector<Tile*> _visiting;
  uint64_t _stamp = 0;
};
