#include "game/arena/TilePositions.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/arena/Tile.h"

TilePositions::~TilePositions() {
  for (Entry& e : _entries) {
    UnhookChain(e.tile);
    e.tile->_positions = nullptr;
    e.tile->_positionSlot = -1;
  }
}

namespace {

// Carried by a body above it (a tile group): it may move every step without being told.
bool Carried(const engine::Transform* t) {
  for (const engine::Transform* p = t->parent(); p; p = p->parent()) {
    if (p->gameObject()->GetComponent<engine::Rigidbody>()) return true;
  }
  return false;
}

}  // namespace

void TilePositions::SetFollows(Entry& e, bool follows) {
  e.follows = follows;
  if (follows && e.followSlot < 0) {
    e.followSlot = static_cast<int>(_followers.size());
    _followers.push_back({e.tile, e.transform->parent(), e.transform->localPosition(), e.changed, 0});
  } else if (!follows && e.followSlot >= 0) {
    const Follower moved = _followers.back();
    _followers[static_cast<size_t>(e.followSlot)] = moved;
    _entries[static_cast<size_t>(moved.tile->_positionSlot)].followSlot = e.followSlot;
    _followers.pop_back();
    e.followSlot = -1;
  }
}

void TilePositions::HookChain(Entry& e) {
  UnhookChain(e.tile);
  SetFollows(e, Carried(e.transform));
  // A carried tile is copied every frame, and its own transform tells when it leaves its
  // group; a resting one is told by every transform on its chain.
  size_t n = 0;
  for (engine::Transform* t = e.transform; t && (n == 0 || !e.follows); t = t->parent()) ++n;
  std::vector<engine::TransformWatch>& watches = e.tile->_chainWatches;
  watches.resize(n);  // hooked only once sized: the places must not move
  engine::Transform* t = e.transform;
  for (size_t i = 0; i < n; ++i, t = t->parent()) {
    watches[i].watcher = e.tile;
    t->AddWatch(watches[i]);
  }
  e.parentage = e.transform->chainStamps().parentage;
}

void TilePositions::UnhookChain(Tile* tile) {
  for (engine::TransformWatch& w : tile->_chainWatches) engine::Transform::RemoveWatch(w);
  tile->_chainWatches.clear();
}

void TilePositions::Add(Tile* tile) {
  if (tile->_positionSlot >= 0) return;
  tile->_positionSlot = static_cast<int>(_entries.size());
  tile->_positions = this;
  _entries.push_back({tile, tile->transform(), 0, false, true, -1});
  _changed.push_back(tile);
  HookChain(_entries.back());
}

void TilePositions::Remove(Tile* tile) {
  const int slot = tile->_positionSlot;
  if (slot < 0 || static_cast<size_t>(slot) >= _entries.size() || _entries[slot].tile != tile) return;
  UnhookChain(tile);
  SetFollows(_entries[slot], false);
  if (_entries[slot].changed) std::erase(_changed, tile);
  _entries[slot] = _entries.back();
  _entries[slot].tile->_positionSlot = slot;
  _entries.pop_back();
  tile->_positionSlot = -1;
  tile->_positions = nullptr;
}

void TilePositions::MarkChanged(const Tile* tile) {
  const int slot = tile->_positionSlot;
  if (slot < 0 || static_cast<size_t>(slot) >= _entries.size()) return;
  Entry& e = _entries[slot];
  if (e.changed) return;
  e.changed = true;
  if (e.followSlot >= 0) _followers[static_cast<size_t>(e.followSlot)].changed = true;
  _changed.push_back(e.tile);
}

void TilePositions::OnLatchInput() {
  ++_stamp;
  // A group's tiles mostly come one after another: their parent is looked at once for them.
  const engine::Transform* parent = nullptr;
  uint64_t version = 0;
  const glm::mat4* m = nullptr;
  for (Follower& f : _followers) {
    if (f.changed) continue;
    if (f.parent != parent) {
      parent = f.parent;
      version = parent->worldVersion();
      m = nullptr;
    }
    if (f.copiedAt == version) continue;  // nothing on its chain moved since
    if (!m) m = &parent->localToWorldMatrix();
    // What position() computes, from the same parent matrix: the same value to the bit.
    f.tile->worldPos = glm::vec3((*m)[0]) * f.local.x + glm::vec3((*m)[1]) * f.local.y +
                       glm::vec3((*m)[2]) * f.local.z + glm::vec3((*m)[3]);
    f.copiedAt = version;
  }
  _visiting.swap(_changed);
  for (Tile* tile : _visiting) {
    Entry& e = _entries[static_cast<size_t>(tile->_positionSlot)];
    tile->worldPos = e.transform->position();
    e.changed = false;
    if (e.followSlot >= 0) {
      Follower& f = _followers[static_cast<size_t>(e.followSlot)];
      f.parent = e.transform->parent();
      f.local = e.transform->localPosition();
      f.changed = false;
      f.copiedAt = 0;
    }
    // Put under another object (or an ancestor was): the chain to watch is another one.
    if (e.transform->chainStamps().parentage != e.parentage) HookChain(e);
  }
  _visiting.clear();
}
