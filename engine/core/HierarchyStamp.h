// A process-wide stamp of what a walk of the scene's hierarchy sees.
#pragma once

#include <cstdint>

namespace engine {

/// Moves whenever what a walk of the hierarchy meets may change: objects activated or
/// deactivated, parts added, woken, enabled, disabled or destroyed, parents or sibling order
/// changed (and whatever else a walk's owner reads and touches it for). A walk that runs
/// every frame (the canvas UI's) keeps its result while the stamp stands still.
class HierarchyStamp {
 public:
  static uint64_t value() { return _value; }
  static void Touch() { ++_value; }

 private:
  static inline uint64_t _value = 1;
};

}  // namespace engine
