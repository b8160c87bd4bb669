#include "game/combat/Bullet.h"

#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/LeanGameobjectPoolRef.h"

namespace {
// Switches only on a change: BulletDisapear runs every frame once the range is reached.
void Enable(engine::Behaviour* b, bool on) {
  if (b && b->enabled() != on) b->SetEnabled(on);
}
void Kinematic(engine::Rigidbody* rb, bool on) {
  if (rb && rb->isKinematic() != on) rb->SetIsKinematic(on);
}

// Every bullet made and not yet freed, so that the end of a fight learns whether any is in
// the air without walking the scene.
std::vector<Bullet*>& LiveBullets() {
  static std::vector<Bullet*> live;
  return live;
}
}  // namespace

Bullet::Bullet() {
  _liveIndex = LiveBullets().size();
  LiveBullets().push_back(this);
}

Bullet::~Bullet() {
  std::vector<Bullet*>& live = LiveBullets();
  live[_liveIndex] = live.back();
  live[_liveIndex]->_liveIndex = _liveIndex;
  live.pop_back();
}

void Bullet::Awake() {
  engine::GameObject* go = gameObject();
  _rb = go->GetComponent<engine::Rigidbody>();
  _meshRenderer = go->GetComponent<engine::MeshRenderer>();
  _trailRenderer = go->GetComponent<engine::TrailRenderer>();
  _collider = go->GetComponent<engine::Collider>();
  if (!_rb || !_collider) {
    std::fprintf(stderr, "Bullet '%s': no %s on its object; it cannot %s\n", go->name().c_str(),
                 !_rb ? "rigid body" : "collider", !_rb ? "fly" : "hit");
  }
  _lastPos = transform()->position();
}

void Bullet::Start() {
  if (_rb) _rb->SetVelocity(transform()->forward() * speed);
}

void Bullet::Update() {
  const glm::vec3 now = transform()->position();
  _distance += glm::distance(now, _lastPos);
  if (_distance >= range) BulletDisapear();
  _lastPos = now;
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
  // Several contacts can arrive from one step: only the first health system is hit.
  if (_collider && !_collider->enabled()) return;
  _hitUnit = other.gameObject()->GetComponent<HealthSystem>();
  HealthSystem* hit = _hitUnit.get();
  // A dead one can't be touched: its collider is off from the next step, but contacts of
  // this step (bullets arriving together) still come.
  if (!hit || hit->Dead()) return;
  hit->ReceiveDamage(damage);
  OnBulletHit();
}

void Bullet::OnSpawn() {
  if (_trailRenderer) {
    _trailRenderer->Clear();
    Enable(_trailRenderer, true);
  }
  Kinematic(_rb, false);
  Enable(_meshRenderer, true);
  Enable(_collider, true);
  _distance = 0.0f;
  _lastPos = transform()->position();
}

void Bullet::Launch(float s, float r, int dmg, float scl) {
  speed = s;
  range = r;
  if (_rb) _rb->SetVelocity(transform()->forward() * speed);
  damage = dmg;
  const glm::vec3 scale = transform()->localScale();
  transform()->SetLocalScale({scl, scl, scale.z});
  if (_trailRenderer) _trailRenderer->startWidth = scl * 0.06666667f;
}

void Bullet::OnBulletHit() {
  // The unit may be gone already (its death destroyed it): the bullet's own x, z then.
  const glm::vec3 own = transform()->position();
  const HealthSystem* hit = _hitUnit.get();
  const glm::vec3 at = hit ? hit->transform()->position() : own;
  engine::GameObjectPool* fx = bulletHitFxPoolRef ? bulletHitFxPoolRef->leanGameobjectPool.get() : nullptr;
  if (fx) fx->Spawn(glm::vec3(at.x, own.y, at.z));
  BulletDisapear();
}

bool Bullet::flying() const { return _collider ? _collider->enabled() : (_meshRenderer && _meshRenderer->enabled()); }

void Bullet::StopAllInFlight() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  // Most fights end with nothing in the air. When something is, the scene's order is kept:
  // it is the order in which the bullets' colliders leave the physics world.
  std::vector<Bullet*> flying;
  for (Bullet* b : LiveBullets()) {
    engine::GameObject* go = b->gameObject();
    if (go->scene() == &e->scene() && go->activeInHierarchy() && !b->destroyPending() && b->flying()) flying.push_back(b);
  }
  if (flying.empty()) return;
  e->scene().SortInHierarchyOrder(flying);
  for (Bullet* b : flying) {
    if (b->flying()) b->BulletDisapear();
  }
}

void Bullet::BulletDisapear() {
  Enable(_meshRenderer, false);
  Kinematic(_rb, true);
  Enable(_trailRenderer, false);
  Enable(_collider, false);
}
