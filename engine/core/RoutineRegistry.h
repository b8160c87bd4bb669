// Routines that other code starts by name ("BouncyButtons", "CollectEndScreenCoroutine"),
// registered by the class that owns them.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Behaviour;

class RoutineRegistry {
 public:
  /// A routine with no argument: `RoutineRegistry::Register("BouncyButtons", &UIBehaviour::BouncyButtons)`.
  template <class T>
  static void Register(const std::string& name, Routine (T::*method)()) {
    Add(name, nullptr, [method](Behaviour& b, const void*) -> Routine {
      T* self = dynamic_cast<T*>(&b);
      return self ? (self->*method)() : Routine();
    }, [](Behaviour& b) { return dynamic_cast<T*>(&b) != nullptr; });
  }
  /// A routine with one argument, passed by value.
  template <class T, class A>
  static void Register(const std::string& name, Routine (T::*method)(A)) {
    // The routine outlives the call that starts it: a reference would dangle.
    static_assert(!std::is_reference_v<A>, "a named routine takes its argument by value");
    using Arg = std::decay_t<A>;
    Add(name, &typeid(Arg), [method](Behaviour& b, const void* arg) -> Routine {
      T* self = dynamic_cast<T*>(&b);
      return self ? (self->*method)(*static_cast<const Arg*>(arg)) : Routine();
    }, [](Behaviour& b) { return dynamic_cast<T*>(&b) != nullptr; });
  }

  /// Makes the routine `name` for `owner` with the argument (or none); an empty Routine when
  /// no registration matches the owner's class and the argument's type.
  static Routine Make(Behaviour& owner, const std::string& name, const void* arg,
                      const std::type_info* argType);

 private:
  struct Entry {
    std::string name;
    const std::type_info* argType;
    std::function<Routine(Behaviour&, const void*)> make;
    std::function<bool(Behaviour&)> accepts;
  };
  static void Add(const std::string& name, const std::type_info* argType,
                  std::function<Routine(Behaviour&, const void*)> make,
                  std::function<bool(Behaviour&)> accepts);
  static std::vector<Entry>& Entries();
};

}  // namespace engine
