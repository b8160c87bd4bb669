// A level collection: an ordered list of level entries, compared by identity.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/levels/LevelEntry.h"

namespace Framework {

class LevelCollection {
 public:
  using Entry = std::shared_ptr<LevelEntry>;

  std::string name;
  std::vector<Entry> levels;

  /// The position of `entry` (by identity), or -1 when it is not in the collection.
  int IndexOf(const LevelEntry* entry) const;
  int IndexOf(const Entry& entry) const { return IndexOf(entry.get()); }
  /// The entry after `entry`, the first after the last; null when `entry` is not here.
  Entry Next(const LevelEntry* entry) const;
  Entry Next(const Entry& entry) const { return Next(entry.get()); }
  /// The entry at `index`, or null outside 0..size-1.
  Entry At(int index) const;
  int size() const { return static_cast<int>(levels.size()); }
  bool empty() const { return levels.empty(); }
};

}  // namespace Framework
