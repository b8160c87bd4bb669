#include "engine/tween/TweenIdIndex.h"

#include <bit>
#include <utility>

namespace engine {

size_t TweenIdIndex::Home(const void* id) const {
  // Fibonacci hashing: objects lie a fixed size apart, and the multiply spreads their
  // addresses' low bits, which the mask keeps.
  const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(id)) * 0x9E3779B97F4A7C15ull;
  const int shift = 64 - std::countr_zero(_entries.size());
  return static_cast<size_t>(bits >> shift) & (_entries.size() - 1);
}

const void* TweenIdIndex::Key(const void* id) {
  static const char kNullId = 0;
  return id ? id : &kNullId;
}

TweenIdIndex::List* TweenIdIndex::Find(const void* id) {
  if (_entries.empty()) return nullptr;
  id = Key(id);
  const size_t mask = _entries.size() - 1;
  for (size_t i = Home(id);; i = (i + 1) & mask) {
    Entry& e = _entries[i];
    if (e.id == id) return &e.list;
    if (!e.id) return nullptr;
  }
}

TweenIdIndex::List& TweenIdIndex::FindOrAdd(const void* id, bool& added) {
  if ((_count + 1) * 2 > _entries.size()) Grow();
  id = Key(id);
  const size_t mask = _entries.size() - 1;
  for (size_t i = Home(id);; i = (i + 1) & mask) {
    Entry& e = _entries[i];
    if (e.id == id) {
      added = false;
      return e.list;
    }
    if (!e.id) {
      e.id = id;
      e.list = {};
      ++_count;
      added = true;
      return e.list;
    }
  }
}

void TweenIdIndex::Erase(const void* id) {
  if (_entries.empty()) return;
  id = Key(id);
  const size_t mask = _entries.size() - 1;
  size_t hole = Home(id);
  while (_entries[hole].id != id) {
    if (!_entries[hole].id) return;
    hole = (hole + 1) & mask;
  }
  // Later entries of the same run move back into the hole unless that would put them
  // before their home: every entry stays reachable from its home with no gap between.
  for (size_t i = (hole + 1) & mask; _entries[i].id; i = (i + 1) & mask) {
    const size_t home = Home(_entries[i].id);
    const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
    if (stays) continue;
    _entries[hole] = _entries[i];
    hole = i;
  }
  _entries[hole] = Entry{};
  --_count;
}

void TweenIdIndex::Grow() {
  std::vector<Entry> old(_entries.empty() ? 64 : _entries.size() * 2);
  old.swap(_entries);
  const size_t mask = _entries.size() - 1;
  for (const Entry& e : old) {
    if (!e.id) continue;
    size_t i = Home(e.id);
    while (_entries[i].id) i = (i + 1) & mask;
    _entries[i] = e;
  }
}

}  // namespace engine
