#include "game/arena/TilePositions.h"

#include "engine/core/Transform.h"
#include "game/arena/Tile.h"

void TilePositions::Add(Tile* tile) {
  if (tile->_positionSlot >= 0) return;
  engine::Transform* t = tile->transform();
  tile->_positionSlot = static_cast<int>(_entries.size());
  _entries.push_back({tile, t, t->parent() != nullptr, true});
  t->AddWatch(tile->_watch);
}

void TilePositions::Remove(Tile* tile) {
  const int slot = tile->_positionSlot;
  if (slot < 0 || static_cast<size_t>(slot) >= _entries.size() || _entries[slot].tile != tile) return;
  engine::Transform::RemoveWatch(tile->_watch);
  _entries[slot] = _entries.back();
  _entries[slot].tile->_positionSlot = slot;
  _entries.pop_back();
  tile->_positionSlot = -1;
}

void TilePositions::MarkChanged(Tile* tile) {
  const int slot = tile->_positionSlot;
  if (slot < 0 || static_cast<size_t>(slot) >= _entries.size()) return;
  Entry& e = _entries[slot];
  e.follows = e.transform->parent() != nullptr;
  e.changed = true;
}

void TilePositions::OnLatchInput() {
  for (Entry& e : _entries) {
    if (!e.follows && !e.changed) continue;
    e.tile->worldPos = e.transform->position();
    e.changed = false;
  }
}
