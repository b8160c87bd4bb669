#include "game/arena/TilePositions.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/arena/Tile.h"

TilePositions::~TilePositions() {
  for (Entry& e : _entries) {
    e.tile->_worldPos = PositionOf(*e.tile);  // kept by the tile from now on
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

void TilePositions::Latch(Carrier& c) {
  c.version = c.transform->worldVersion();
  c.matrix = c.transform->localToWorldMatrix();
}

uint32_t TilePositions::CarrierOf(const engine::Transform* parent) {
  // A level has a few groups: a walk finds one's place.
  uint32_t free = UINT32_MAX;
  for (uint32_t i = 0; i < _carriers.size(); ++i) {
    if (_carriers[i].transform == parent) {
      ++_carriers[i].followers;
      return i;
    }
    if (!_carriers[i].transform && free == UINT32_MAX) free = i;
  }
  if (free == UINT32_MAX) {
    free = static_cast<uint32_t>(_carriers.size());
    _carriers.emplace_back();
  }
  Carrier& c = _carriers[free];
  c.transform = parent;
  c.followers = 1;
  Latch(c);
  return free;
}

void TilePositions::Release(uint32_t carrier) {
  Carrier& c = _carriers[carrier];
  if (--c.followers == 0) c.transform = nullptr;
}

void TilePositions::SetFollower(Entry& e) {
  Follower& f = _followers[static_cast<size_t>(e.followSlot)];
  const uint32_t carrier = CarrierOf(e.transform->parent());
  Release(f.carrier);  // after: a tile staying on its carrier does not free it in between
  f.carrier = carrier;
  f.local = e.transform->localPosition();
}

void TilePositions::SetFollows(Entry& e, bool follows) {
  e.follows = follows;
  if (follows && e.followSlot < 0) {
    e.followSlot = static_cast<int>(_followers.size());
    _followers.push_back({e.tile, CarrierOf(e.transform->parent()), e.transform->localPosition()});
  } else if (!follows && e.followSlot >= 0) {
    Release(_followers[static_cast<size_t>(e.followSlot)].carrier);
    const Follower moved = _followers.back();
    _followers[static_cast<size_t>(e.followSlot)] = moved;
    _entries[static_cast<size_t>(moved.tile->_positionSlot)].followSlot = e.followSlot;
    _followers.pop_back();
    e.followSlot = -1;
  }
}

glm::vec3 TilePositions::PositionOf(const Tile& tile) const {
  const int slot = tile._positionSlot;
  if (slot < 0 || static_cast<size_t>(slot) >= _entries.size()) return tile._worldPos;
  const Entry& e = _entries[static_cast<size_t>(slot)];
  // A changed tile keeps what it had until the next frame visits it.
  if (e.followSlot < 0 || e.changed) return tile._worldPos;
  const Follower& f = _followers[static_cast<size_t>(e.followSlot)];
  const glm::mat4& m = _carriers[f.carrier].matrix;
  // What position() computes, from the same parent matrix: the same value to the bit.
  return glm::vec3(m[0]) * f.local.x + glm::vec3(m[1]) * f.local.y + glm::vec3(m[2]) * f.local.z + glm::vec3(m[3]);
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
  tile->_worldPos = PositionOf(*tile);  // a disabled tile keeps its last one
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
  // Till the next frame its worldPos stays as it was: kept by the tile from now on.
  e.tile->_worldPos = PositionOf(*e.tile);
  e.changed = true;
  _changed.push_back(e.tile);
}

void TilePositions::OnLatchInput() {
  ++_stamp;
  _visiting.swap(_changed);
  for (Tile* tile : _visiting) {
    Entry& e = _entries[static_cast<size_t>(tile->_positionSlot)];
    e.changed = false;
    // Put under another object (or an ancestor was): the chain to watch is another one.
    if (e.transform->chainStamps().parentage != e.parentage) HookChain(e);
    if (e.followSlot >= 0) {
      SetFollower(e);
    } else {
      tile->_worldPos = e.transform->position();
    }
  }
  _visiting.clear();
  // After the visits: a tile that left a group (since gone) has left its carrier by now.
  for (Carrier& c : _carriers) {
    if (c.transform && c.transform->worldVersion() != c.version) Latch(c);
  }
}
