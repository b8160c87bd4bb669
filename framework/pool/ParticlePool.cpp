/*
 * Hands out copies of templates and takes them back through one free list per template, with a
 * PooledObject marker on each copy recording its template and whether it is out. Spawn takes from
 * the back of the list and instantiates only when no usable copy is left there. Despawn returns a
 * copy at once or through a routine on the marker, and both ways end in ReturnToPool.
 */
#include "framework/pool/ParticlePool.h"

#include "engine/core/Engine.h"
#include "framework/pool/PooledObject.h"

namespace Framework {

engine::GameObject* ParticlePool::Spawn(const engine::ObjectTemplate& source, glm::vec3 position,
                                        glm::quat rotation, engine::Transform* parent) {
  auto& free = _free[&source];
  while (!free.empty()) {
    engine::GameObject* go = free.back().get();
    free.pop_back();
    // Popped handles whose object is gone are dropped here: with three entries, the last one
    // destroyed, the second is reused.
    if (!go || go->destroyPending()) continue;
    auto* marker = go->GetComponent<PooledObject>();
    if (!marker) continue;
    go->transform()->SetParent(parent, false);
    go->transform()->SetPositionAndRotation(position, rotation);
    marker->_spawned = true;
    go->SetActive(true);
    return go;
  }
  engine::GameObject* go = engine::Instantiate(source, position, rotation, parent);
  go->AddComponent<PooledObject>(&source);
  return go;
}

void ParticlePool::Despawn(engine::GameObject* object, float delaySeconds) {
  if (!object || !object->alive()) return;
  auto* marker = object->GetComponent<PooledObject>();
  if (!marker) {
    engine::Destroy(object, delaySeconds);
    return;
  }
  if (!marker->_spawned) return;  // already back
  if (delaySeconds > 0.0f && object->activeInHierarchy()) {
    marker->StartCoroutine(marker->DespawnAfter(delaySeconds));
    return;
  }
  ReturnToPool(object, marker);
}

void ParticlePool::ReturnToPool(engine::GameObject* object, PooledObject* marker) {
  // Keeps a copy whose return is asked for twice from being filed twice, which would let two
  // callers get the same object.
  if (!marker->_spawned) return;
  marker->_spawned = false;
  object->SetActive(false);
  _free[marker->source()].emplace_back(object);
}

size_t ParticlePool::FreeCount(const engine::ObjectTemplate& source) {
  auto it = _free.find(&source);
  if (it == _free.end()) return 0;
  size_t n = 0;
  for (const auto& r : it->second) n += r ? 1 : 0;
  return n;
}

engine::Routine PooledObject::DespawnAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  ParticlePool::ReturnToPool(gameObject(), this);
}

}  // namespace Framework
