#include "engine/physics/internal/PairCache.h"

#include <algorithm>

namespace engine::physics_internal {

bool PairCache::FindPairsOf(btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!_moving || !object || object->getWorldArrayIndex() >= 0) return false;
  const int candidates = _moving->size();
  // A lookup costs a few steps of the walk: on a small cache the walk is as cheap.
  if (candidates * 4 >= getNumOverlappingPairs()) return false;
  _found.clear();
  const btBroadphasePair* first = getOverlappingPairArrayPtr();
  for (int i = 0; i < candidates; ++i) {
    btBroadphaseProxy* other = (*_moving)[i]->getBroadphaseHandle();
    if (!other || other == proxy) continue;
    if (const btBroadphasePair* pair = findPair(proxy, other)) _found.push_back(static_cast<int>(pair - first));
  }
  std::sort(_found.begin(), _found.end());
  return true;
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (!FindPairsOf(proxy)) {
    btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    return;
  }
  // As the walk: each pair's algorithm freed in the order of the pairs (a freed algorithm's
  // manifold leaves the dispatcher's list by taking the last one's place).
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  for (const int i : _found) cleanOverlappingPair(pairs[i], dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (!FindPairsOf(proxy)) {
    btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    return;
  }
  // As the walk: the first of the proxy's pairs goes, the last pair of the cache takes its
  // place and is looked at again, and so on; `_found` stays ascending through it.
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  while (!_found.empty()) {
    const int at = _found.front();
    const int last = pairs.size() - 1;
    removeOverlappingPair(pairs[at].m_pProxy0, pairs[at].m_pProxy1, dispatcher);
    _found.erase(_found.begin());
    if (last != at && !_found.empty() && _found.back() == last) {
      _found.pop_back();
      _found.insert(_found.begin(), at);
    }
  }
}

}  // namespace engine::physics_internal
