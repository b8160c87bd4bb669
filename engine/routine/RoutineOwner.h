// What a routine belongs to: its owner's end or deactivation ends the routine.
#pragma once

namespace engine {

/// Base of anything that owns routines (behaviours). The scheduler keeps the count so that
/// stopping an owner's routines costs nothing when it has none.
class RoutineOwner {
 public:
  int runningRoutineCount() const { return _runningRoutines; }

 private:
  friend class RoutineScheduler;
  int _runningRoutines = 0;
};

}  // namespace engine
