// The hooks a pooled object's components hear when their pool hands the object out or
// takes it back.
#pragma once

namespace engine {

/// Implemented by components of pooled objects. GameObjectPool calls the hooks of every
/// component of the object's tree (inactive children included) in hierarchy order.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  /// The object has just been placed and activated by its pool (a fresh or a reused one).
  virtual void OnSpawn() = 0;
  /// The object is going back into its pool (still active while this runs), or is being
  /// handed out again while still out.
  virtual void OnDespawn() = 0;
};

}  // namespace engine
