// Publishes the pool on its own object into a LeanGameobjectPoolRef asset.
#pragma once

#include "engine/core/Component.h"

struct LeanGameobjectPoolRef;

/// Put it next to a GameObjectPool; it must wake before the first shot (scene build order).
class LeanGameobjectPoolRefSetter : public engine::Behaviour {
 public:
  LeanGameobjectPoolRef* leanGameobjectPoolRef = nullptr;  ///< the asset to fill; set by content

  /// Stores this object's pool into the asset.
  void Awake() override;
};
