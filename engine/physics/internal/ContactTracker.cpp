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
}  // namespace

void ContactTracker::AddManifold(const btPersistentManifold& m) {
  const int n = m.getNumContacts();
  if (n == 0) return;
  const btCollisionObject* o0 = m.getBody0();
  const btCollisionObject* o1 = m.getBody1();
  // The owner ids and the trigger flag ride in the objects' user indices (see Records.h).
  if (o0->getUserIndex2() == 0 && o1->getUserIndex2() == 0) {
    for (int p = 0; p < n; ++p) {
      if (m.getContactPoint(p).getDistance() < kContactOffset) {
        _keys.push_back(PairKey(static_cast<uint32_t>(o0->getUserIndex()), static_cast<uint32_t>(o1->getUserIndex())));
        _sources.push_back({&m, nullptr, nullptr});
        return;
      }
    }
    return;
  }
  // A trigger against a compound may touch several of its colliders, each its own pair.
  uint64_t lastKey = 0;
  for (int p = 0; p < n; ++p) {
    const btManifoldPoint& pt = m.getContactPoint(p);
    if (pt.getDistance() >= kContactOffset) continue;
    ColliderRecord* a = ColliderOf(o0, pt.m_index0);
    ColliderRecord* b = ColliderOf(o1, pt.m_index1);
    if (!a || !b) continue;
    const uint64_t key = PairKey(a->id, b->id);
    if (key == lastKey) continue;
    lastKey = key;
    _keys.push_back(key);
    _sources.push_back({&m, a, b});
  }
}

void ContactTracker::Gather(btDispatcher& dispatcher, const std::vector<SweepHit>& sweeps,
                            std::vector<BeganContact>& began) {
  _keys.clear();
  _sources.clear();
  _seen.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    const auto first = static_cast<uint32_t>(_keys.size());
    const size_t index = static_cast<size_t>(i);
    // Bullet leaves a pair of sleeping (or static) objects alone, so its manifold still
    // says what it said at the previous step.
    const Seen* last = index < _lastSeen.size() ? &_lastSeen[index] : nullptr;
    if (last && last->manifold == &m && last->body0 == m.getBody0() && last->body1 == m.getBody1() &&
        !m.getBody0()->isActive() && !m.getBody1()->isActive()) {
      const Seen& s = *last;
      _keys.insert(_keys.end(), _lastKeys.begin() + s.first, _lastKeys.begin() + s.first + s.count);
      _sources.insert(_sources.end(), _lastSources.begin() + s.first, _lastSources.begin() + s.first + s.count);
    } else {
      AddManifold(m);
    }
    _seen.push_back({&m, m.getBody0(), m.getBody1(), first, static_cast<uint32_t>(_keys.size()) - first});
  }
  for (const SweepHit& s : sweeps) {
    _keys.push_back(PairKey(s.a->id, s.b->id));
    _sources.push_back({nullptr, s.a, s.b});
  }
  _lastSeen.swap(_seen);
  // At rest the manifolds come in the same order with the same pairs: nothing began.
  if (_keys == _lastKeys) {
    _lastSources.swap(_sources);
    return;
  }

  _sorted = _keys;
  std::sort(_sorted.begin(), _sorted.end());
  _sorted.erase(std::unique(_sorted.begin(), _sorted.end()), _sorted.end());
  _began.clear();
  std::set_difference(_sorted.begin(), _sorted.end(), _prevSorted.begin(), _prevSorted.end(),
                      std::back_inserter(_began));
  if (!_began.empty()) {
    _entries.clear();
    for (size_t i = 0; i < _keys.size(); ++i) {
      if (std::binary_search(_began.begin(), _began.end(), _keys[i])) {
        _entries.push_back({_keys[i], static_cast<uint32_t>(_entries.size()), _sources[i]});
      }
    }
    // By key, manifold order kept within a key; a plain sort with the order as tie-break
    // needs no scratch buffer (stable_sort allocates one every step).
    std::sort(_entries.begin(), _entries.end(),
              [](const Entry& x, const Entry& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    for (size_t i = 0; i < _entries.size();) {
      size_t end = i;
      while (end < _entries.size() && _entries[end].key == _entries[i].key) ++end;
      began.push_back(MakeContact(&_entries[i], &_entries[0] + end));
      i = end;
    }
  }
  _prevSorted.swap(_sorted);
  _lastKeys.swap(_keys);
  _lastSources.swap(_sources);
}

BeganContact ContactTracker::MakeContact(const Entry* first, const Entry* last) const {
  BeganContact c;
  const Source& s = first->source;
  c.trigger = s.a != nullptr;
  ColliderRecord* a = s.a;
  ColliderRecord* b = s.b;
  if (!c.trigger) {
    // A solid pair: its colliders are those of the deepest point of its first manifold.
    const btPersistentManifold& m = *s.manifold;
    int deepest = 0;
    for (int p = 1; p < m.getNumContacts(); ++p) {
      if (m.getContactPoint(p).getDistance() < m.getContactPoint(deepest).getDistance()) deepest = p;
    }
    a = ColliderOf(m.getBody0(), m.getContactPoint(deepest).m_index0);
    b = ColliderOf(m.getBody1(), m.getContactPoint(deepest).m_index1);
    if (!a || !b) return c;
  }
  c.colliderA = a->component;
  c.colliderB = b->component;
  const BodyRecord* bodyA = a->owner;
  const BodyRecord* bodyB = b->owner;
  if (bodyA) c.bodyA = bodyA->component;
  if (bodyB) c.bodyB = bodyB->component;
  c.receiverA = bodyA ? bodyA->gameObject : a->gameObject;
  c.receiverB = bodyB ? bodyB->gameObject : b->gameObject;
  if (c.trigger) return c;

  // Every point of every manifold of the pair, turned to side A's view. Bullet's normal
  // points from body 1 towards body 0.
  const int ownerA = s.manifold->getBody0()->getUserIndex();
  btVector3 impulse(0, 0, 0);
  for (const Entry* x = first; x != last; ++x) {
    const btPersistentManifold& m = *x->source.manifold;
    const bool swapped = m.getBody0()->getUserIndex() != ownerA;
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
