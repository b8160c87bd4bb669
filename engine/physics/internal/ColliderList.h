// A body's colliders in id order: the order every walk over them must keep, so that a
// step's results do not depend on where records sit in memory. A big group gains and loses
// colliders by the hundred in one sync (captured tiles, their stand-in boxes), and keeping
// the list ordered at each change moved the thousands after every one; changes are noted
// instead and folded in, in one pass, when the list is next read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::physics_internal {

struct ColliderRecord;

class ColliderList {
 public:
  using const_iterator = std::vector<ColliderRecord*>::const_iterator;

  /// Joins in id order (once read). Not already on the list.
  void Insert(ColliderRecord* c);
  /// Leaves, if on the list.
  void Erase(const ColliderRecord* c);

  /// The colliders in id order; the changes since the last read are folded in first.
  const std::vector<ColliderRecord*>& items() const {
    if (_holes > 0 || !_joining.empty()) Settle();
    return _items;
  }
  const_iterator begin() const { return items().begin(); }
  const_iterator end() const { return items().end(); }
  size_t size() const { return _items.size() - _holes + _joining.size(); }
  bool empty() const { return size() == 0; }

 private:
  void Settle() const;

  // _items[i] has id _ids[i]; a collider that left leaves a null in its place, its id kept,
  // so that the halving that finds the others still works.
  mutable std::vector<ColliderRecord*> _items;
  mutable std::vector<uint32_t> _ids;
  mutable std::vector<ColliderRecord*> _joining;  // in the order they joined
  mutable size_t _holes = 0;
  mutable std::vector<ColliderRecord*> _mergedItems;  // kept for their capacity
  mutable std::vector<uint32_t> _mergedIds;
};

}  // namespace engine::physics_internal
