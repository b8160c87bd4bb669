/*
 * Start copies each settings record into a live pool and fills it with inactive copies. A copy
 * then moves between the pool's two lists: GetFromPool takes it from the front of the free list,
 * and SendBackToPool returns it to the back. Both drop destroyed copies before touching the lists.
 * Ids are indexes into pools, so its order must not change after Start.
 */
#include "game/services/PoolManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/PoolManagerSettings.h"

namespace Tarnkit {

namespace {

// The name every pool holder bears: the record's full type name.
constexpr const char* kPoolHolderName = "Tarnkit.PoolManager+Pool";

// Erasing keeps the remaining order, on which the oldest-first rule depends. The null test must
// come first, since the second test dereferences the handle.
void Prune(std::vector<engine::Ref<PoolObject>>& list) {
  // A copy that is being destroyed counts as gone: it would vanish in the caller's hands.
  std::erase_if(list, [](const engine::Ref<PoolObject>& r) { return !r || r->gameObject()->destroyPending(); });
}

}  // namespace

bool PoolManager::Pool::InstantiateInPool() {
  engine::GameObject* go = poolPrefab ? engine::Instantiate(*poolPrefab, poolParent.get()) : nullptr;
  PoolObject* object = go ? go->GetComponent<PoolObject>() : nullptr;
  if (!object) {
    if (go) engine::DestroyImmediate(go);
    if (!_refusalSaid) {
      std::fprintf(stderr, "pool '%s': %s; the pool hands out nothing\n", poolName.c_str(),
                   poolPrefab ? "the template's root has no PoolObject" : "no template");
      _refusalSaid = true;
    }
    return false;
  }
  poolAvailable.emplace_back(object);
  object->Init();
  return true;
}

void PoolManager::Pool::DropDestroyed() {
  Prune(poolAvailable);
  Prune(poolUnAvailable);
}

void PoolManager::Start() {
  pools.clear();
  poolsParent = engine::GameObject::Create("poolsParent")->transform();
  if (!poolSettings) return;
  for (const Pool& record : poolSettings->pools) {
    Pool& pool = pools.emplace_back(record.ShallowCopy());
    // The shallow copy brought the record's lists and refusal flag along; a live pool must start
    // with its own.
    pool.poolAvailable = {};
    pool.poolUnAvailable = {};
    pool._refusalSaid = false;
    pool.poolParent = engine::GameObject::Create(kPoolHolderName)->transform();
    for (int i = 0; i < pool.startPoolQuantity; ++i) {
      // A refusal comes from the template, so further attempts would fail in the same way.
      if (!pool.InstantiateInPool()) break;
    }
  }
}

void PoolManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

PoolObject* PoolManager::GetFromPool(int _poolId) {
  if (_poolId < 0 || _poolId >= static_cast<int>(pools.size())) return nullptr;
  Pool& pool = pools[static_cast<size_t>(_poolId)];
  pool.DropDestroyed();
  if (pool.poolAvailable.empty() && !pool.InstantiateInPool()) return nullptr;
  // Held by value, because the erase below shifts the list's elements and would change what a
  // reference names.
  engine::Ref<PoolObject> object = pool.poolAvailable.front();
  pool.poolAvailable.erase(pool.poolAvailable.begin());
  pool.poolUnAvailable.push_back(object);
  return object.get();
}

PoolObject* PoolManager::GetFromPool(const std::string& _poolName) {
  for (size_t i = 0; i < pools.size(); ++i) {
    if (pools[i].poolName == _poolName) return GetFromPool(static_cast<int>(i));
  }
  // Gives null when there are no pools at all, through the range check on the id.
  return GetFromPool(0);
}

void PoolManager::SendBackToPool(PoolObject* _poolObject) {
  if (!_poolObject) return;
  for (Pool& pool : pools) {
    pool.DropDestroyed();
    auto it = std::find(pool.poolUnAvailable.begin(), pool.poolUnAvailable.end(), _poolObject);
    if (it == pool.poolUnAvailable.end()) continue;
    pool.poolUnAvailable.erase(it);
    // Clear runs while the copy is in neither list, so a get made from inside the hook cannot hand
    // out this copy.
    _poolObject->Clear();
    pool.poolAvailable.emplace_back(_poolObject);
  }
}

}  // namespace Tarnkit
