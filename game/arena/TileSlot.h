// An attachment point on one side of a tile, where another tile snaps or spawns.
#pragma once

#include "engine/core/Component.h"

namespace engine {
struct ObjectTemplate;
}

class Tile;

/// How a designer means a slot to be filled; nothing reads it at run time.
enum class AttachmentMethod { Snap = 0, Spawn = 1 };

/// A component on a small child object of the tile that owns it.
class TileSlot : public engine::Behaviour {
 public:
  AttachmentMethod attachmentMethod = AttachmentMethod::Snap;
  const engine::ObjectTemplate* tileToSpawn = nullptr;  ///< template whose root carries a Tile
  Tile* tileToSnap = nullptr;                           ///< the tile SnapTile() pulls in
  bool tileOcupied = false;                             ///< set by SnapTile(Tile*); never cleared

  /// Does nothing (a hook for editor-bound events).
  void Interact() {}
  /// A copy of tileToSpawn at this slot, unrotated, under this slot's parent, popped in.
  /// Returns the new tile (null, with a message, when there is no template or Tile).
  Tile* SpawnTile();
  /// Snaps tileToSnap onto this slot; tileOcupied is left as it is.
  void SnapTile();
  /// Marks the slot occupied and snaps `snap` onto it.
  void SnapTile(Tile* snap);
};
