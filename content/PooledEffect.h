// Restarts the particle effects of a pooled object each time its pool hands it out.
#pragma once

#include "engine/core/Component.h"
#include "engine/pool/IPoolable.h"

namespace content {

/// On the root of an effect template (muzzle flash, shell, hit effect). The effects are
/// one-shot bursts: they end their visible life by themselves and wait, invisible, until
/// the pool hands the object out again.
class PooledEffect : public engine::Behaviour, public engine::IPoolable {
 public:
  /// Every particle system below: cleared and played from the start of its cycle.
  void OnSpawn() override;
  void OnDespawn() override {}
};

}  // namespace content
