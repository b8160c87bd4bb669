// The base of everything in a scene, and `Ref<T>`, the weak handle that notices destruction.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/ObjectAllocator.h"

namespace engine {

/// Shared by an object and every handle to it; cleared when the object is destroyed.
struct LifeFlag {
  bool alive = true;
};

/// Base of GameObject and Component: carries the life flag that Ref<T> watches.
class Object {
 public:
  Object() : _life(std::make_shared<LifeFlag>()) {}
  virtual ~Object() { _life->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Scene objects and components come from the engine's slabs (see ObjectAllocator.h).
  static void* operator new(std::size_t size) { return detail::AllocateObject(size); }
  static void operator delete(void* p, std::size_t size) noexcept { detail::FreeObject(p, size); }

  /// False once destruction has begun (after OnDestroy ran).
  bool alive() const { return _life->alive; }
  const std::shared_ptr<LifeFlag>& lifeFlag() const { return _life; }

 protected:
  friend class Engine;
  void MarkDead() { _life->alive = false; }

 private:
  std::shared_ptr<LifeFlag> _life;
};

/// A weak handle: reads as null once its target is destroyed, never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): as with pointers
  Ref(T* target)          // NOLINT(google-explicit-constructor)
      : _ptr(target), _life(target ? target->lifeFlag() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor): derived to base
      : _ptr(other.get()), _life(other.get() ? other.get()->lifeFlag() : nullptr) {}

  T* get() const { return (_life && _life->alive) ? _ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void Reset() {
    _ptr = nullptr;
    _life.reset();
  }

 private:
  T* _ptr = nullptr;
  std::shared_ptr<LifeFlag> _life;
};

}  // namespace engine
