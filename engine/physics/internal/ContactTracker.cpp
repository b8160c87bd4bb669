#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>
#include <iterator>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine::physics_internal {

namespace {
uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}
const ObjectInfo* InfoOf(const btCollisionObject* o) { return static_cast<const ObjectInfo*>(o->getUserPointer()); }
}  // namespace

void ContactTracker::AddManifold(const btPersistentManifold& m) {
  const int n = m.getNumContacts();
  if (n == 0) return;
  const btCollisionObject* o0 = m.getBody0();
  const btCollisionObject* o1 = m.getBody1();
  const ObjectInfo* i0 = InfoOf(o0);
  const ObjectInfo* i1 = InfoOf(o1);
  if (!i0 || !i1) return;
  const bool trigger = i0->trigger || i1->trigger;
  uint64_t lastKey = 0;
  for (int p = 0; p < n; ++p) {
    const btManifoldPoint& pt = m.getContactPoint(p);
    if (pt.getDistance() >= kContactOffset) continue;
    ColliderRecord* a = ColliderOf(o0, pt.m_index0);
    ColliderRecord* b = ColliderOf(o1, pt.m_index1);
    if (!a || !b) continue;
    // A solid pair needs one entry per manifold; a trigger against a compound may touch
    // several of its colliders, each its own pair.
    const uint64_t key = trigger ? PairKey(a->id, b->id) : PairKey(i0->ownerId, i1->ownerId);
    if (key == lastKey) continue;
    lastKey = key;
    _entries.push_back({key, &m, a, b, i0, trigger});
    _keys.push_back(key);
    if (!trigger) return;
  }
}

void ContactTracker::Gather(btDispatcher& dispatcher, const std::vector<SweepHit>& sweeps,
                            std::vector<BeganContact>& began) {
  _entries.clear();
  _keys.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) AddManifold(*dispatcher.getManifoldByIndexInternal(i));
  for (const SweepHit& s : sweeps) {
    const uint64_t key = PairKey(s.a->id, s.b->id);
    _entries.push_back({key, nullptr, s.a, s.b, nullptr, true});
    _keys.push_back(key);
  }
  // At rest the manifolds come in the same order with the same pairs: nothing began.
  if (_keys == _lastKeys) return;

  _sorted = _keys;
  std::sort(_sorted.begin(), _sorted.end());
  _sorted.erase(std::unique(_sorted.begin(), _sorted.end()), _sorted.end());
  _began.clear();
  std::set_difference(_sorted.begin(), _sorted.end(), _prevSorted.begin(), _prevSorted.end(),
                      std::back_inserter(_began));
  if (!_began.empty()) {
    std::stable_sort(_entries.begin(), _entries.end(), [](const Entry& x, const Entry& y) { return x.key < y.key; });
    auto it = _entries.begin();
    for (uint64_t key : _began) {
      it = std::lower_bound(it, _entries.end(), key, [](const Entry& e, uint64_t k) { return e.key < k; });
      auto end = it;
      while (end != _entries.end() && end->key == key) ++end;
      began.push_back(MakeContact(&*it, &*it + (end - it)));
      it = end;
    }
  }
  _prevSorted.swap(_sorted);
  _lastKeys.swap(_keys);
}

BeganContact ContactTracker::MakeContact(const Entry* first, const Entry* last) const {
  BeganContact c;
  const Entry& e = *first;
  c.trigger = e.trigger;
  c.colliderA = e.a->component;
  c.colliderB = e.b->component;
  const BodyRecord* bodyA = e.a->owner;
  const BodyRecord* bodyB = e.b->owner;
  if (bodyA) c.bodyA = bodyA->component;
  if (bodyB) c.bodyB = bodyB->component;
  c.receiverA = bodyA ? bodyA->gameObject : e.a->gameObject;
  c.receiverB = bodyB ? bodyB->gameObject : e.b->gameObject;
  if (c.trigger) return c;

  // Every point of every manifold of the pair, turned to side A's view. Bullet's normal
  // points from body 1 towards body 0.
  const uint32_t ownerA = e.infoA->ownerId;
  btVector3 impulse(0, 0, 0);
  for (const Entry* x = first; x != last; ++x) {
    const btPersistentManifold& m = *x->manifold;
    const bool swapped = x->infoA->ownerId != ownerA;
    for (int p = 0; p < m.getNumContacts(); ++p) {
      const btManifoldPoint& pt = m.getContactPoint(p);
      if (pt.getDistance() >= kContactOffset) continue;
      ColliderRecord* c0 = ColliderOf(m.getBody0(), pt.m_index0);
      ColliderRecord* c1 = ColliderOf(m.getBody1(), pt.m_index1);
      if (!c0 || !c1) continue;
      const btVector3 n = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      ContactPoint cp;
      cp.point = ToGlm((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
      cp.normal = ToGlm(n);
      cp.separation = pt.getDistance();
      cp.thisCollider = (swapped ? c1 : c0)->component;
      cp.otherCollider = (swapped ? c0 : c1)->component;
      c.pointsA.push_back(std::move(cp));
      impulse += n * pt.getAppliedImpulse();
    }
  }
  c.impulseA = ToGlm(impulse);
  return c;
}

}  // namespace engine::physics_internal
