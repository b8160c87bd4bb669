/*
 * On waking, writes the pool found on its own object into a shared asset, through which others
 * reach it.
 */
#include "game/combat/LeanGameobjectPoolRefSetter.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/pool/GameObjectPool.h"
#include "game/combat/LeanGameobjectPoolRef.h"

void LeanGameobjectPoolRefSetter::Awake() {
  auto* pool = gameObject()->GetComponent<engine::GameObjectPool>();
  if (!leanGameobjectPoolRef) {
    std::fprintf(stderr, "LeanGameobjectPoolRefSetter '%s': no pool reference asset set\n",
                 gameObject()->name().c_str());
    return;
  }
  if (!pool) {
    std::fprintf(stderr, "LeanGameobjectPoolRefSetter '%s': no GameObjectPool on its object\n",
                 gameObject()->name().c_str());
  }
  // Written even when no pool was found, so the asset doesn't keep one from an earlier scene.
  leanGameobjectPoolRef->leanGameobjectPool = pool;
}
