// The particle pool: copies of templates (particle effects, mostly) handed out and taken
// back, so that effects spawned many times a second do not build a new tree each time.
#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"

namespace Framework {

/// Templates are keyed by address, so they must outlive the pool's use of them (data
/// assets do). A reused copy is re-parented, placed and re-activated: its behaviours get
/// OnEnable again, not Awake or Start. Copies destroyed elsewhere (a scene load) are
/// simply forgotten.
class ParticlePool {
 public:
  /// A copy of `source` at a world position and rotation, under `parent` (may be null).
  static engine::GameObject* Spawn(const engine::ObjectTemplate& source, glm::vec3 position, glm::quat rotation,
                                   engine::Transform* parent = nullptr);
  /// Gives a spawned copy back (deactivated, kept for reuse), after `delaySeconds` of game
  /// time when positive. An object that the pool did not hand out is destroyed instead.
  static void Despawn(engine::GameObject* object, float delaySeconds = 0.0f);
  /// Copies of `source` waiting for reuse.
  static size_t FreeCount(const engine::ObjectTemplate& source);
  /// Forgets every free copy (they stay in the scene, inactive, until it unloads).
  static void Clear() { _free.clear(); }

 private:
  friend class PooledObject;
  static void ReturnToPool(engine::GameObject* object, class PooledObject* marker);
  static inline std::map<const engine::ObjectTemplate*, std::vector<engine::Ref<engine::GameObject>>> _free;
};

}  // namespace Framework
