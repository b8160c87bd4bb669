// A pooled bullet: flies straight, damages the first health system it touches, leaves a
// hit effect, and stops (hidden, kinematic, collider off) until its pool hands it out again.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/pool/IPoolable.h"

namespace engine {
class Collider;
class MeshRenderer;
class Rigidbody;
class TrailRenderer;
}  // namespace engine

class HealthSystem;
struct LeanGameobjectPoolRef;

/// Friend and foe are told apart by layers only: the weapon puts the bullet on the target
/// team's health layer, and the layer matrix lets it meet that team's health colliders.
/// Bullets are never given back to their pool; the pool reuses its oldest.
class Bullet : public engine::Behaviour, public engine::IPoolable {
 public:
  Bullet();
  ~Bullet() override;
  Bullet(const Bullet&) = delete;
  Bullet& operator=(const Bullet&) = delete;
  LeanGameobjectPoolRef* bulletHitFxPoolRef = nullptr;  ///< the hit effects' pool; set by content
  float speed = 0.0f;  ///< world units per second (set by Launch)
  float range = 0.0f;  ///< world units of flight before it disappears (set by Launch)
  int damage = 0;      ///< hit points per hit (set by Launch)

  float Speed() const { return speed; }
  void SetSpeed(float s) { speed = s; }
  float Range() const { return range; }
  void SetRange(float r) { range = r; }
  /// Distance flown since the pool last handed it out.
  float distance() const { return _distance; }

  /// Finds body, renderer, trail and collider on its own object.
  void Awake() override;
  /// Its first frame: the velocity once more (forward × speed).
  void Start() override;
  /// Counts the distance flown; disappears once it reaches the range.
  void Update() override;
  /// A living health system touched: damage, hit effect, gone. Anything else (a dead one
  /// too, whose collider goes at the next step): flies on.
  void OnTriggerEnter(engine::Collider& other) override;
  /// Back in flight: trail cleared and on, body dynamic, renderer and collider on, distance 0.
  void OnSpawn() override;
  void OnDespawn() override {}

  /// Speed, range, damage; velocity along forward; width and height `scl` (length kept);
  /// trail start width scl / 15.
  void Launch(float s, float r, int dmg, float scl);
  /// True from its launch until it hits or reaches its range.
  bool flying() const;
  /// Takes every bullet still flying in the current scene out of the air (hidden and
  /// stopped, as at a hit, without the effect): a fight that is over lands no more shots.
  static void StopAllInFlight();

 protected:
  /// Hit effect at the hit unit's x, z and the bullet's height, then BulletDisapear.
  void OnBulletHit();
  /// Hidden and stopped: renderer off, kinematic, trail off, collider off.
  virtual void BulletDisapear();

 private:
  engine::Rigidbody* _rb = nullptr;
  engine::MeshRenderer* _meshRenderer = nullptr;
  engine::TrailRenderer* _trailRenderer = nullptr;
  engine::Collider* _collider = nullptr;
  glm::vec3 _lastPos{0.0f};
  float _distance = 0.0f;
  engine::Ref<HealthSystem> _hitUnit;
  size_t _liveIndex = 0;  // in the list of live bullets
};
