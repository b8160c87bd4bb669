/*
 * Keeps one process-wide list of named routine makers: Add extends or updates it, and Make scans
 * it for an owner.
 */
#include "engine/core/RoutineRegistry.h"

#include "engine/core/Component.h"

namespace engine {

std::vector<RoutineRegistry::Entry>& RoutineRegistry::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

void RoutineRegistry::Add(const std::string& name, const std::type_info* argType,
                          std::function<Routine(Behaviour&, const void*)> make,
                          std::function<bool(Behaviour&)> accepts) {
  for (Entry& e : Entries()) {
    // Each class's Register has its own lambda type, so the target type of `accepts` tells apart
    // two classes that use the same name.
    if (e.name == name && e.argType == argType && e.accepts.target_type() == accepts.target_type()) {
      e.make = std::move(make);  // registering twice replaces
      return;
    }
  }
  Entries().push_back({name, argType, std::move(make), std::move(accepts)});
}

Routine RoutineRegistry::Make(Behaviour& owner, const std::string& name, const void* arg,
                              const std::type_info* argType) {
  // The first match in registration order wins, so a base class registered before a derived one
  // also serves the derived owner.
  for (Entry& e : Entries()) {
    if (e.name != name || !e.accepts(owner)) continue;
    const bool argMatches = (e.argType == nullptr && argType == nullptr) ||
                            (e.argType && argType && *e.argType == *argType);
    if (argMatches) return e.make(owner, arg);
  }
  return Routine();
}

}  // namespace engine
