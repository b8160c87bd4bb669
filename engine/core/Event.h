// Notifications: ordered lists of callbacks, added and removed by identity.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>

namespace engine {

/// A list of callbacks raised in the order added. A callback is identified by its object
/// and member function (or by a key the caller chooses for a lambda). Raising is safe when
/// callbacks add or remove entries: a removed entry is not called again, even later in the
/// same raise; an added one is first called at the next raise.
template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  template <class T>
  void Add(T* object, void (T::*method)(Args...)) {
    _entries.push_back({KeyOf(object, method), [object, method](Args... a) { (object->*method)(a...); }, false});
  }
  template <class T>
  void Remove(T* object, void (T::*method)(Args...)) {
    RemoveKey(KeyOf(object, method));
  }
  /// A callback keyed by `key` (usually the subscriber's address).
  void Add(const void* key, Fn fn) { _entries.push_back({Key{key, {}}, std::move(fn), false}); }
  void Remove(const void* key) { RemoveKey(Key{key, {}}); }
  /// An anonymous callback; it can only go with Clear.
  void Add(Fn fn) { Add(nullptr, std::move(fn)); }

  void Invoke(Args... args) {
    ++_raising;
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
      if (_entries[i].removed) continue;
      // A deque keeps the running entry in place while callbacks add more; removals only
      // mark entries until the outermost raise ends, so nothing moves under a callback.
      _entries[i].fn(args...);
    }
    if (--_raising == 0 && _holes) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

  void Clear() {
    if (_raising) {
      for (auto& e : _entries) e.removed = true;
      _holes = true;
    } else {
      _entries.clear();
    }
  }
  size_t size() const {
    size_t n = 0;
    for (const auto& e : _entries) n += e.removed ? 0 : 1;
    return n;
  }
  bool empty() const { return size() == 0; }

 private:
  struct Key {
    const void* object;
    std::array<unsigned char, 2 * sizeof(void*)> method;
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    Fn fn;
    bool removed;
  };
  template <class M>
  static Key KeyOf(const void* object, M method) {
    Key k{object, {}};
    static_assert(sizeof(M) <= sizeof(k.method), "member pointer too large");
    std::memcpy(k.method.data(), &method, sizeof(M));
    return k;
  }
  void RemoveKey(const Key& key) {
    // The latest matching registration goes, as with delegate lists.
    for (size_t i = _entries.size(); i-- > 0;) {
      if (!_entries[i].removed && _entries[i].key == key) {
        if (_raising) {
          _entries[i].removed = true;
          _holes = true;
        } else {
          _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
      }
    }
  }
  void Compact() {
    std::erase_if(_entries, [](const Entry& e) { return e.removed; });
    _holes = false;
  }

  std::deque<Entry> _entries;
  int _raising = 0;
  bool _holes = false;
};

}  // namespace engine
