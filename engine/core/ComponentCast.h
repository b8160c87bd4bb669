// A component as a T, or null: what dynamic_cast<T*> gives, for the look-ups by type that
// the game runs on every capture and shot (GetComponent and the searches of a subtree).
// Whether a class of component is a T never changes, so the answer is kept per class and
// per T; a dynamic_cast that fails walks the whole class tree, and most of a search's
// components are not what it looks for.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

template <class T>
T* ComponentCast(Component* c) {
  if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(c);  // an interface beside Component: asked rarely
  } else {
    // Direct-mapped by the class's type_info; a clash only costs a fresh dynamic_cast.
    struct Answer {
      const std::type_info* type = nullptr;
      bool isT = false;
    };
    static thread_local Answer answers[64];
    const std::type_info* type = &typeid(*c);
    Answer& a = answers[(reinterpret_cast<uintptr_t>(type) >> 4) % 64];
    if (a.type != type) {
      a.isT = dynamic_cast<T*>(c) != nullptr;
      a.type = type;
    }
    // Component is a single, non-virtual base of every component: the downcast is exact.
    return a.isT ? static_cast<T*>(c) : nullptr;
  }
}

template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
