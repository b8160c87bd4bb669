// Runs every started routine: resumes them at the frame steps the engine calls, ends them
// when they return, are stopped, or their owner goes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineOwner.h"
#include "engine/time/GameClock.h"

namespace engine {

class RoutineScheduler {
 public:
  enum class WaitKind : uint8_t { None, NextFrame, Seconds, Realtime, Until, While, Fixed, Routine };

  explicit RoutineScheduler(GameClock& clock);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine's body at once up to its first suspension; returns its handle (no
  /// longer running if the body finished without waiting). `owner` may be null.
  RoutineHandle Start(Routine routine, RoutineOwner* owner);
  /// Ends a routine where it stands; a routine that stops itself ends at its next suspension.
  void Stop(RoutineHandle handle);
  /// Ends every routine of `owner` (its object was destroyed or deactivated).
  void StopAllOwnedBy(RoutineOwner* owner);
  /// Ends every routine (engine shutdown).
  void StopAll();

  /// Frame step 1: resumes routines that wait for the physics step just taken.
  void ResumeAfterFixedStep();
  /// Frame step 4: resumes routines waiting for the next frame, for seconds or on a condition.
  void ResumeFrame();

  bool IsRunning(RoutineHandle handle) const;
  size_t runningCount() const { return _running; }
  RoutineOwner* OwnerOf(uint32_t slot) const { return _slots[slot].owner; }
  /// True once the routine in `slot` has been told to stop and only waits to suspend.
  bool IsStopping(uint32_t slot) const { return _slots[slot].stopRequested; }

  // Used by the awaiters from inside a routine's suspension.
  void SetWait(uint32_t slot, WaitKind kind, double until = 0.0) {
    // The wait begins now: stamped with this frame, or for the physics wait this fixed step.
    Slot& s = _slots[slot];
    s.wait = kind;
    s.until = until;
    s.stamp = kind == WaitKind::Fixed ? _clock.fixedStepCount() : _clock.frameCount();
  }
  void SetWaitPredicate(uint32_t slot, WaitKind kind, std::function<bool()> predicate);
  void SetWaitRoutine(uint32_t slot, RoutineHandle target);
  const GameClock& clock() const { return _clock; }

 private:
  // Kept small (every frame walks them all); a condition's predicate lives in _predicates.
  struct Slot {
    // What the frame's pass reads first, together at the front.
    Routine::Handle handle;
    int64_t stamp = 0;  // the frame (for Fixed, the fixed step) in which the wait began
    WaitKind wait = WaitKind::None;
    bool active = false;
    bool running = false;
    bool stopRequested = false;
    uint32_t generation = 1;
    double until = 0.0;
    RoutineOwner* owner = nullptr;
    uint32_t waitSlot = 0;
    uint32_t waitGeneration = 0;
    uint32_t waiters = 0;  // routines waiting for this one to end
  };

  bool IsReady(uint32_t index);
  void Resume(uint32_t index);
  void Finish(uint32_t index);

  GameClock& _clock;
  std::vector<Slot> _slots;
  std::vector<std::function<bool()>> _predicates;  // by slot, for WaitUntil and WaitWhile
  std::vector<uint32_t> _free;
  size_t _running = 0;
};

}  // namespace engine
