/*
 * Keeps each started routine in a numbered slot together with what it waits for. Start takes over
 * the coroutine frame and runs it through Resume to its first suspension; the awaiters record the
 * wait, and ResumeFrame and ResumeAfterFixedStep later resume the slots whose wait is over. Finish
 * destroys the frame, frees the slot and resumes routines that waited for it. A resumed body, a
 * predicate or a destructor can call back in and grow the slot vector, so slots are looked up
 * again by index after such calls.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/time/GameClock.h"

namespace engine {

namespace {
// Sums of float frame deltas drift by a few ulps; a wait due "now" must not slip a frame.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

RoutineScheduler::RoutineScheduler(GameClock& clock) : _clock(clock) {}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineOwner* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint32_t index;
  if (!_free.empty()) {
    // A reused slot keeps the generation that Finish raised, so handles to its former routine no
    // longer match.
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<uint32_t>(_slots.size());
    _slots.emplace_back();
    _predicates.emplace_back();
  }
  Slot& s = _slots[index];
  s.handle = h;
  s.owner = owner;
  s.wait = WaitKind::None;
  s.active = true;
  s.running = false;
  s.stopRequested = false;
  s.waiters = 0;
  s.stamp = _clock.frameCount();
  h.promise().scheduler = this;
  h.promise().slot = index;
  if (owner) ++owner->_runningRoutines;
  ++_running;
  // Built before Resume: the body may end at once, which raises the generation, or start other
  // routines, which can move the slots and leave s dangling.
  const RoutineHandle handle(this, index, s.generation);
  Resume(index);
  return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Slot& s = _slots[handle.slot()];
  // A coroutine frame must not be destroyed while its body is executing, so a running routine is
  // only flagged, and Resume finishes it once it suspends.
  if (s.running) {
    s.stopRequested = true;
  } else {
    Finish(handle.slot());
  }
}

void RoutineScheduler::StopAllOwnedBy(RoutineOwner* owner) {
  if (!owner || owner->_runningRoutines == 0) return;
  // Mark them all first: ending one must not resume another of the same owner waiting for it.
  for (Slot& s : _slots) {
    if (s.active && s.owner == owner) s.stopRequested = true;
  }
  for (uint32_t i = 0; i < _slots.size() && owner->_runningRoutines > 0; ++i) {
    Slot& s = _slots[i];
    if (!s.active || s.owner != owner) continue;
    if (s.running) {
      // It ends at its next suspension; the owner may be gone by then, so let go of it now.
      s.owner = nullptr;
      // With the owner cleared, the later Finish skips its own decrement, so the routine is
      // counted off once.
      --owner->_runningRoutines;
    } else {
      Finish(i);
    }
  }
}

void RoutineScheduler::StopAll() {
  for (uint32_t i = 0; i < _slots.size(); ++i) {
    if (_slots[i].active && !_slots[i].running) Finish(i);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (handle.scheduler() != this || handle.slot() >= _slots.size()) return false;
  const Slot& s = _slots[handle.slot()];
  return s.active && s.generation == handle.generation();
}

void RoutineScheduler::SetWaitPredicate(uint32_t slot, WaitKind kind, std::function<bool()> predicate) {
  SetWait(slot, kind);
  _predicates[slot] = std::move(predicate);
}

void RoutineScheduler::SetWaitRoutine(uint32_t slot, RoutineHandle target) {
  SetWait(slot, WaitKind::Routine);
  _slots[slot].waitSlot = target.slot();
  _slots[slot].waitGeneration = target.generation();
  ++_slots[target.slot()].waiters;
}

bool RoutineScheduler::IsReady(uint32_t index) {
  const Slot& s = _slots[index];
  if (!s.active || s.running) return false;
  const bool laterFrame = _clock.frameCount() > s.stamp;
  switch (s.wait) {
    case WaitKind::NextFrame:
      return laterFrame;
    case WaitKind::Seconds:
      // A wait due at 2.5 passes at 2.499995, since adding 0.00001 gives 2.500005.
      return laterFrame && _clock.time() + kTimeEpsilon >= s.until;
    case WaitKind::Realtime:
      return laterFrame && _clock.realtimeSinceStartup() + kTimeEpsilon >= s.until;
    case WaitKind::Until:
    case WaitKind::While: {
      if (!laterFrame) return false;
      // The predicate may start or stop routines, so nothing of the slot is held across it.
      const bool wantTrue = s.wait == WaitKind::Until;
      const uint32_t generation = s.generation;
      // Moved out so that the callable stays alive and in place while it runs, even if the call
      // frees this slot or makes _predicates grow.
      std::function<bool()> predicate = std::move(_predicates[index]);
      const bool value = predicate ? predicate() : true;
      Slot& after = _slots[index];
      if (!after.active || after.generation != generation || after.running) return false;
      _predicates[index] = std::move(predicate);
      return value == wantTrue;
    }
    default:
      // Fixed waits are ended by ResumeAfterFixedStep and Routine waits by Finish, not by this
      // test.
      return false;
  }
}

void RoutineScheduler::ResumeAfterFixedStep() {
  const size_t count = _slots.size();
  for (uint32_t i = 0; i < count; ++i) {
    const Slot& s = _slots[i];
    // A wait begun during step 7 is stamped 7 and resumes once the count reaches 8, so a routine
    // that waits again in this pass is left for the next step.
    if (s.active && !s.running && s.wait == WaitKind::Fixed && _clock.fixedStepCount() > s.stamp) {
      Resume(i);
    }
  }
}

void RoutineScheduler::ResumeFrame() {
  // Routines started during this pass were stamped with this frame and are not ready yet.
  const size_t count = _slots.size();
  const int64_t frame = _clock.frameCount();
  for (uint32_t i = 0; i < count; ++i) {
    const Slot& s = _slots[i];
    if (s.wait == WaitKind::NextFrame) {
      // The common wait, decided here without the general test.
      if (s.active && !s.running && frame > s.stamp) Resume(i);
    } else if (s.wait != WaitKind::None && IsReady(i)) {
      Resume(i);
    }
  }
}

inline void RoutineScheduler::Resume(uint32_t index) {
  {
    Slot& s = _slots[index];
    if (s.wait == WaitKind::Until || s.wait == WaitKind::While) [[unlikely]]
      _predicates[index] = nullptr;
    // Cleared before the resume, because an awaiter may write the next wait during it; clearing
    // afterwards would erase that wait.
    s.wait = WaitKind::None;
    s.running = true;
  }
  const Routine::Handle h = _slots[index].handle;
  h.resume();
  Slot& s = _slots[index];
  s.running = false;
  if (Routine::promise_type& p = h.promise(); p.waitsNextFrame) {
    p.waitsNextFrame = false;
    s.wait = WaitKind::NextFrame;
    s.stamp = _clock.frameCount();
  }
  if (h.done() || s.stopRequested) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
  Slot& s = _slots[index];
  if (!s.active) return;
  if (s.wait == WaitKind::Routine && s.waitSlot < _slots.size()) {
    Slot& target = _slots[s.waitSlot];
    if (target.generation == s.waitGeneration && target.waiters > 0) --target.waiters;
  }
  // Copied out, because the slot goes on the free list before the frame is destroyed, and a
  // local's destructor may start a routine that takes it over.
  const Routine::Handle h = s.handle;
  RoutineOwner* owner = s.owner;
  const uint32_t finishedGeneration = s.generation;
  const uint32_t waiters = s.waiters;
  s.active = false;
  s.handle = {};
  s.owner = nullptr;
  if (s.wait == WaitKind::Until || s.wait == WaitKind::While) _predicates[index] = nullptr;
  s.wait = WaitKind::None;
  s.waiters = 0;
  ++s.generation;
  if (owner) --owner->_runningRoutines;
  --_running;
  _free.push_back(index);
  // Destroying the frame runs its locals' destructors, which may call back into us.
  h.destroy();

  if (waiters == 0) return;
  for (uint32_t i = 0; i < _slots.size(); ++i) {
    const Slot& w = _slots[i];
    // The generation test tells waiters for the finished routine from those for a newer one in the
    // same slot.
    if (w.active && !w.running && !w.stopRequested && w.wait == WaitKind::Routine && w.waitSlot == index &&
        w.waitGeneration == finishedGeneration) {
      Resume(i);
    }
  }
}

}  // namespace engine
