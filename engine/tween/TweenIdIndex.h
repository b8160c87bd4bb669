// The tween system's index of live tweens by the id KillTweensOf matches: for each id the
// first and last slot of its list (the list itself runs through the slots). Open addressing
// in one flat array: a level that bounces thousands of tiles files and drops thousands of
// ids a second, and a node-based map allocated and scattered one node per id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class TweenIdIndex {
 public:
  struct List {
    uint32_t first = 0;
    uint32_t last = 0;
  };

  /// The list filed under `id`, or null when there is none.
  List* Find(const void* id);
  /// The list filed under `id` (not null), made ({0, 0}) when new; `added` tells which.
  /// May move every list: pointers from Find do not survive it.
  List& FindOrAdd(const void* id, bool& added);
  /// Drops the list filed under `id`, if any.
  void Erase(const void* id);
  size_t size() const { return _count; }

 private:
  struct Entry {
    const void* id = nullptr;  // null: free
    List list;
  };
  size_t Home(const void* id) const;
  // A null id is filed as any other (a caller may pass one); inside, null marks a free entry.
  static const void* Key(const void* id);
  void Grow();

  std::vector<Entry> _entries;  // a power of two long, at most half full
  size_t _count = 0;
};

}  // namespace engine
