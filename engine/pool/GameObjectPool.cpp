/*
 * Recycles a fixed number of prefab copies, each kept in a numbered slot. A slot in use is either
 * on the free stack or in a doubly linked list of copies out, ordered by age and linked through
 * slot indexes. Spawn checks the settings, takes a slot, refills it if its copy is gone, places
 * the object, links it as newest and runs the spawn hooks. Despawn runs the despawn hooks,
 * unlinks, parks the object and frees the slot.
 */
#include "engine/pool/GameObjectPool.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "engine/pool/IPoolable.h"

namespace engine {

namespace {

// Every IPoolable of the tree, hierarchy order, inactive parts too. Indexes, not
// iterators: a hook may add components or children.
template <class F>
void ForEachPoolable(GameObject& go, F&& call) {
  const auto& comps = go.components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->destroyPending()) continue;
    if (auto* p = dynamic_cast<IPoolable*>(c)) call(*p);
  }
  Transform* t = go.transform();
  for (int i = 0; i < t->childCount(); ++i) ForEachPoolable(*t->GetChild(i)->gameObject(), call);
}

void CallSpawn(GameObject& go) {
  ForEachPoolable(go, [](IPoolable& p) { p.OnSpawn(); });
}
void CallDespawn(GameObject& go) {
  ForEachPoolable(go, [](IPoolable& p) { p.OnDespawn(); });
}

}  // namespace

// Once the capacity is fixed, a later edit of it only draws a message and the old number stays in
// force. A prefab cleared after that still falls through to the refusal below. Both messages share
// _warned, so whichever comes first silences the other.
bool GameObjectPool::Ready() {
  if (_fixedCapacity > 0) {
    if (capacity != _fixedCapacity && !_warned) {
      std::fprintf(stderr, "pool '%s': capacity is fixed at %d after the first spawn; %d is ignored\n",
                   name().c_str(), _fixedCapacity, capacity);
      _warned = true;
    }
    if (prefab) return true;
  }
  if (!prefab || capacity < 1) {
    if (!_warned) {
      std::fprintf(stderr, "pool '%s': %s; nothing is spawned\n", name().c_str(),
                   !prefab ? "no prefab set" : "capacity must be at least 1");
      _warned = true;
    }
    return false;
  }
  Reserve();
  return true;
}

void GameObjectPool::Reserve() {
  if (_fixedCapacity > 0) return;
  _fixedCapacity = capacity;
  _slots.resize(static_cast<size_t>(capacity));
  _free.reserve(static_cast<size_t>(capacity));
}

bool GameObjectPool::SlotAlive(int slot) const {
  const GameObject* go = _slots[static_cast<size_t>(slot)].object.get();
  return go && !go->destroyPending();
}

void GameObjectPool::LinkOut(int slot) {
  Slot& s = _slots[static_cast<size_t>(slot)];
  s.out = true;
  s.prev = _newest;
  s.next = -1;
  if (_newest >= 0) _slots[static_cast<size_t>(_newest)].next = slot;
  _newest = slot;
  if (_oldest < 0) _oldest = slot;
}

void GameObjectPool::Unlink(int slot) {
  Slot& s = _slots[static_cast<size_t>(slot)];
  if (s.prev >= 0) _slots[static_cast<size_t>(s.prev)].next = s.next;
  else _oldest = s.next;
  if (s.next >= 0) _slots[static_cast<size_t>(s.next)].prev = s.prev;
  else _newest = s.prev;
  s.prev = s.next = -1;
  s.out = false;
}

// The slot returned is in neither the free stack nor the list, so the caller must link it or push
// it back. With capacity 3 and nothing returned, spawns take slots 0, 1 and 2; the fourth takes 0
// again, and the list then runs 1, 2, 0.
int GameObjectPool::TakeSlot() {
  if (!_free.empty()) {
    const int slot = _free.back();
    _free.pop_back();
    return slot;
  }
  if (_made < _fixedCapacity) return _made++;
  if (_oldest < 0) return -1;  // cannot happen with capacity >= 1; kept for safety
  const int slot = _oldest;
  // Handed out again while still out: it hears the despawn first, as if it came back. It
  // stays active (a switch off and on would cost the engine's activation walk per shot);
  // the hooks are what resets a pooled object.
  if (SlotAlive(slot)) CallDespawn(*_slots[static_cast<size_t>(slot)].object.get());
  Unlink(slot);
  return slot;
}

// Position and rotation come as a pair: rotation is dereferenced whenever position is set. With
// both null the prefab's own pose is left to Instantiate.
GameObject* GameObjectPool::MakeCopy(int slot, Transform* parent, const glm::vec3* position,
                                     const glm::quat* rotation) {
  GameObject* go = position ? Instantiate(*prefab, *position, *rotation, parent) : Instantiate(*prefab, parent);
  _slots[static_cast<size_t>(slot)].object = go;
  return go;
}

GameObject* GameObjectPool::Spawn(glm::vec3 position, glm::quat rotation, Transform* parent) {
  if (!Ready()) return nullptr;
  const int slot = TakeSlot();
  if (slot < 0) return nullptr;
  // A copy destroyed while out keeps its slot linked; once TakeSlot reaches that slot as the
  // oldest, a new copy replaces it here.
  GameObject* go = SlotAlive(slot) ? _slots[static_cast<size_t>(slot)].object.get() : nullptr;
  if (go) {
    Transform* t = go->transform();
    t->SetParent(parent, false);  // no-op when it already sits there (bullets at the root)
    t->SetPositionAndRotation(position, rotation);
    if (!go->activeSelf()) go->SetActive(true);  // parked, or switched itself off
  } else {
    go = MakeCopy(slot, parent, &position, &rotation);
    if (!go) {
      std::fprintf(stderr, "pool '%s': the prefab made no object\n", name().c_str());
      // TakeSlot has already removed the slot from its old place, so without this push the pool
      // would be one slot smaller for good.
      _free.push_back(slot);
      return nullptr;
    }
  }
  // Linked before the hooks run, so a hook that despawns its own object finds the slot marked out;
  // otherwise Despawn would take it as already back.
  LinkOut(slot);
  CallSpawn(*go);
  return go;
}

GameObject* GameObjectPool::Spawn(glm::vec3 position) {
  return Spawn(position, transform()->localRotation(), nullptr);
}

void GameObjectPool::Despawn(GameObject* object) {
  if (!object) return;
  for (size_t i = 0; i < _slots.size(); ++i) {
    if (_slots[i].object.get() != object) continue;
    if (!_slots[i].out) return;  // already back
    const int slot = static_cast<int>(i);
    CallDespawn(*object);
    Unlink(slot);
    Park(object);
    _free.push_back(slot);
    return;
  }
  std::fprintf(stderr, "pool '%s': '%s' was not spawned by this pool; left alone\n", name().c_str(),
               object->name().c_str());
}

void GameObjectPool::Park(GameObject* object) {
  object->SetActive(false);
  object->transform()->SetParent(transform(), true);
}

void GameObjectPool::Start() {
  if (preload <= 0 || !Ready()) return;
  const int wanted = preload < _fixedCapacity ? preload : _fixedCapacity;
  // Slots used by earlier spawns count towards the preload: with preload 8 and 3 slots already
  // used, 5 copies are made.
  while (_made < wanted) {
    const int slot = _made++;
    GameObject* go = MakeCopy(slot, transform(), nullptr, nullptr);
    if (!go) break;
    go->SetActive(false);
    _free.push_back(slot);
  }
}

void GameObjectPool::OnDestroy() {
  // Copies out in the world are ours too; those parked below us go with our own tree.
  Engine* engine = Engine::Current();
  for (Slot& s : _slots) {
    GameObject* go = s.object.get();
    if (go && engine) engine->DestroyImmediate(go);
    s.object.Reset();
  }
  _free.clear();
  _oldest = _newest = -1;
}

int GameObjectPool::Total() const {
  int n = 0;
  for (size_t i = 0; i < _slots.size(); ++i) n += SlotAlive(static_cast<int>(i)) ? 1 : 0;
  return n;
}

int GameObjectPool::Spawned() const {
  int n = 0;
  // A destroyed copy can still be marked out, so the flag alone would count too many.
  for (size_t i = 0; i < _slots.size(); ++i) n += (_slots[i].out && SlotAlive(static_cast<int>(i))) ? 1 : 0;
  return n;
}

}  // namespace engine
