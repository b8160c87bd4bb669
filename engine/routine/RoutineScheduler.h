// Runs every started routine: resumes them at the frame steps the engine calls, ends them
// when they return, are stopped, or their owner goes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineOwner.h"

namespace engine {

class GameClock;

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

  // Used by the awaiters from inside a routine's suspension.
  void SetWait(uint32_t slot, WaitKind kind, double until = 0.0);
  void SetWaitPredicate(uint32_t slot, WaitKind kind, std::function<bool()> predicate);
  void SetWaitRoutine(uint32_t slot, RoutineHandle target);
  const GameClock& clock() const { return _clock; }

 private:
  struct Slot {
    Routine::Handle handle;
    RoutineOwner* owner = nullptr;
    std::function<bool()> predicate;
    double until = 0.0;
    int64_t frameStamp = 0;
    int64_t fixedStamp = 0;
    uint32_t generation = 1;
    uint32_t waitSlot = 0;
    uint32_t waitGeneration = 0;
    uint32_t waiters = 0;  // routines waiting for this one to end
    WaitKind wait = WaitKind::None;
    bool active = false;
    bool running = false;
    bool stopRequested = false;
  };

  bool IsReady(uint32_t index);
  void Resume(uint32_t index);
  void Finish(uint32_t index);

  GameClock& _clock;
  std::vector<Slot> _slots;
  std::vector<uint32_t> _free;
  size_t _running = 0;
};

}  // namespace engine
