// Named pools of inactive copies of object templates, built on the manager's first frame:
// gets hand out the copy free longest (growing the pool by one when none is free), returns
// put a copy at the back of the free list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "game/services/PoolObject.h"

namespace Tarnkit {

struct PoolManagerSettings;

class PoolManager : public engine::Behaviour {
 public:
  /// One pool's description, and the live pool built from it.
  struct Pool {
    std::string poolName;                          ///< looked up exactly (case-sensitive)
    std::shared_ptr<const engine::ObjectTemplate> poolPrefab;  ///< root must carry a PoolObject
    int startPoolQuantity = 0;                      ///< copies made when the pool is built
    std::vector<engine::Ref<PoolObject>> poolAvailable;    ///< free copies, oldest first
    std::vector<engine::Ref<PoolObject>> poolUnAvailable;  ///< handed out, in order
    engine::Ref<engine::Transform> poolParent;     ///< holder of the pool's copies

    /// A member-wise copy (shares template, name and quantity).
    Pool ShallowCopy() const { return *this; }
    /// Makes one copy under poolParent, lists it as free and runs its Init. False (and
    /// nothing listed) when the template is missing or its root has no PoolObject: the
    /// copy is destroyed and the refusal said once per pool on stderr.
    bool InstantiateInPool();
    /// Forgets copies that someone destroyed while they were listed.
    void DropDestroyed();

    bool _refusalSaid = false;
  };

  static inline PoolManager* Instance = nullptr;  ///< the scene's pool manager

  const PoolManagerSettings* poolSettings = nullptr;  ///< set before the first frame
  std::vector<Pool> pools;                             ///< same order (ids) as the settings
  engine::Ref<engine::Transform> poolsParent;          ///< "poolsParent", made on the first frame

  void Awake() override { Instance = this; }
  /// Builds the pools from poolSettings.
  void Start() override;
  void OnDestroy() override;

  /// A free copy of pool `_poolId` (the one free longest; a new one when none is free),
  /// handed out as its last hook left it (switched off); null for an id out of range or a
  /// pool whose template cannot be copied.
  PoolObject* GetFromPool(int _poolId);
  /// As above, from the first pool named `_poolName`; pool 0 when no pool has that name.
  PoolObject* GetFromPool(const std::string& _poolName);
  /// Gives a handed-out copy back (Clear, then last in the free list). A copy that is not
  /// handed out (never was, or already back) is left alone.
  void SendBackToPool(PoolObject* _poolObject);
};

}  // namespace Tarnkit
