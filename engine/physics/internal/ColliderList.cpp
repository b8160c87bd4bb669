#include "engine/physics/internal/ColliderList.h"

#include <algorithm>

#include "engine/physics/internal/Records.h"

namespace engine::physics_internal {

void ColliderList::Insert(ColliderRecord* c) { _joining.push_back(c); }

void ColliderList::Erase(const ColliderRecord* c) {
  if (const auto j = std::find(_joining.begin(), _joining.end(), c); j != _joining.end()) {
    *j = _joining.back();
    _joining.pop_back();
    return;
  }
  const auto at = std::lower_bound(_ids.begin(), _ids.end(), c->id);
  const size_t i = static_cast<size_t>(at - _ids.begin());
  if (i < _items.size() && _items[i] == c) {
    _items[i] = nullptr;
    ++_holes;
    return;
  }
  // Not where its id puts it (not expected): looked for everywhere.
  if (const auto k = std::find(_items.begin(), _items.end(), c); k != _items.end()) {
    *k = nullptr;
    ++_holes;
  }
}

void ColliderList::Settle() const {
  std::sort(_joining.begin(), _joining.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
  _mergedItems.clear();
  _mergedIds.clear();
  _mergedItems.reserve(size());
  _mergedIds.reserve(size());
  auto join = _joining.begin();
  auto keep = [&](ColliderRecord* c, uint32_t id) {
    _mergedItems.push_back(c);
    _mergedIds.push_back(id);
  };
  for (size_t i = 0; i < _items.size(); ++i) {
    if (!_items[i]) continue;
    // A joining collider goes after the ones of a lower or equal id, as an insertion after
    // them would have put it.
    for (; join != _joining.end() && (*join)->id < _ids[i]; ++join) keep(*join, (*join)->id);
    keep(_items[i], _ids[i]);
  }
  for (; join != _joining.end(); ++join) keep(*join, (*join)->id);
  _items.swap(_mergedItems);
  _ids.swap(_mergedIds);
  _joining.clear();
  _holes = 0;
}

}  // namespace engine::physics_internal
