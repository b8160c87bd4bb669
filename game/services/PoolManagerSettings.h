// The pool manager's data asset: the pools a scene builds, by id (list index) and name.
#pragma once

#include <vector>

#include "game/services/PoolManager.h"

namespace Tarnkit {

/// Filled by the content that owns the templates; never changed at run time (each live
/// pool is a copy of its record with lists of its own).
struct PoolManagerSettings {
  std::vector<PoolManager::Pool> pools;
};

}  // namespace Tarnkit
