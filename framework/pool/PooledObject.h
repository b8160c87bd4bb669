// Marks an object handed out by the particle pool: which template it is a copy of, so
// that Despawn knows where it goes back to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"

namespace Framework {

class PooledObject : public engine::Behaviour {
 public:
  explicit PooledObject(const engine::ObjectTemplate* source) : _source(source) {}
  const engine::ObjectTemplate* source() const { return _source; }
  bool spawned() const { return _spawned; }

 private:
  friend class ParticlePool;
  engine::Routine DespawnAfter(float seconds);
  const engine::ObjectTemplate* _source;
  bool _spawned = true;
};

}  // namespace Framework
