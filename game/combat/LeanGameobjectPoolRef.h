// A data asset through which weapons and bullets inside object templates reach a pool that
// lives in the scene.
#pragma once

#include "engine/core/Object.h"
#include "engine/pool/GameObjectPool.h"

/// Outlives every scene; the scene's LeanGameobjectPoolRefSetter writes it on creation. A
/// weak handle, since the pool goes with its scene while the asset stays.
struct LeanGameobjectPoolRef {
  engine::Ref<engine::GameObjectPool> leanGameobjectPool;
};
