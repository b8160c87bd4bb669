/*
 * Looks levels up by position or by pointer identity, answering -1 or null on a miss.
 */
#include "framework/levels/LevelCollection.h"

namespace Framework {

int LevelCollection::IndexOf(const LevelEntry* entry) const {
  if (!entry) return -1;
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].get() == entry) return static_cast<int>(i);
  }
  return -1;
}

LevelCollection::Entry LevelCollection::Next(const LevelEntry* entry) const {
  const int i = IndexOf(entry);
  if (i < 0) return nullptr;
  // Wraps round: with 3 levels, index 2 gives 3 % 3 = 0. A found entry means the size is not zero.
  return levels[static_cast<size_t>(i + 1) % levels.size()];
}

LevelCollection::Entry LevelCollection::At(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return levels[static_cast<size_t>(index)];
}

}  // namespace Framework
