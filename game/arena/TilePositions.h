// Keeps every enabled tile's `worldPos`: the world position each tile had when the frame
// began. A level may hold thousands of resting tiles: those are told by the transforms on
// their chain (their own, the level's) when one of them changes, and copied at the next
// frame only then. The tiles a body carries (a group's) move with it every step: for each
// group the frame keeps its matrix, and a carried tile's position is worked out from it
// when asked for (mostly in frames with a capture), not copied into thousands of tiles
// every frame. A frame visits only the changed tiles and the groups, never every tile.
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
  /// `tile`'s worldPos (kept here): as of the latest frame.
  glm::vec3 PositionOf(const Tile& tile) const;

  size_t count() const { return _entries.size(); }
  /// Grows each time the positions are copied: `worldPos` values read under one stamp are
  /// as they were.
  uint64_t stamp() const { return _stamp; }

 private:
  struct Entry {
    Tile* tile;
    engine::Transform* transform;
    uint64_t parentage;  // the chain's re-parenting stamp when its watches were hooked
    bool follows;        // carried by a body above it: worked out from its carrier
    bool changed;        // on _changed
    int followSlot;      // its place in _followers, or -1
  };
  // A carried tile: its place follows from its carrier's matrix alone, as of the last
  // visit (any change of the tile's own transform brings one).
  struct Follower {
    Tile* tile;
    uint32_t carrier;  // in _carriers
    glm::vec3 local;
  };
  // An object that carries tiles (a group's body), with its matrix as the frame began.
  struct Carrier {
    const engine::Transform* transform;  // null: a free place
    glm::mat4 matrix;
    uint64_t version;  // its chain's worldVersion when `matrix` was taken
    uint32_t followers;
  };
  uint32_t CarrierOf(const engine::Transform* parent);
  void Release(uint32_t carrier);
  static void Latch(Carrier& c);
  void SetFollower(Entry& e);
  void HookChain(Entry& e);
  static void UnhookChain(Tile* tile);
  void SetFollows(Entry& e, bool follows);

  std::vector<Entry> _entries;
  std::vector<Follower> _followers;  // the carried tiles
  std::vector<Carrier> _carriers;
  std::vector<Tile*> _changed;    // told of a change since the last frame
  std::vector<Tile*> _visiting;
  uint64_t _stamp = 0;
};
