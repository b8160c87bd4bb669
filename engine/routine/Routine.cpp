/*
 * Connects co_await to the scheduler: each awaiter here finds its scheduler and slot in the
 * waiting routine's promise, which Start fills in before the body first runs, and records in that
 * slot what the routine waits for. The routine then stays suspended until the scheduler resumes
 * it. Awaiting a Routine also starts it, as a child with the same owner.
 */
#include "engine/routine/Routine.h"

#include <cstdio>
#include <exception>

#include "engine/routine/RoutineScheduler.h"
#include "engine/time/GameClock.h"

namespace engine {

using WaitKind = RoutineScheduler::WaitKind;

void Routine::promise_type::unhandled_exception() noexcept {
  // A routine that throws ends there; the game goes on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "routine ended by an exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "routine ended by an unknown exception\n");
  }
}

bool RoutineHandle::IsRunning() const { return _scheduler && _scheduler->IsRunning(*this); }

void RoutineHandle::await_suspend(std::coroutine_handle<> waiter) const {
  // The untyped handle is turned back into a Routine handle by address, so only a Routine may
  // await a RoutineHandle.
  auto h = Routine::Handle::from_address(waiter.address());
  h.promise().scheduler->SetWaitRoutine(h.promise().slot, *this);
}

bool Routine::await_suspend(Handle waiter) {
  RoutineScheduler* scheduler = waiter.promise().scheduler;
  const uint32_t slot = waiter.promise().slot;
  if (scheduler->IsStopping(slot)) return true;  // ends at this suspension; the child never runs
  // Start runs the child at once and may grow the slot vector, so the waiter is kept as a slot
  // number, not a reference.
  const RoutineHandle child = scheduler->Start(std::move(*this), scheduler->OwnerOf(slot));
  if (!child.IsRunning()) return false;  // finished in its first segment: carry on
  scheduler->SetWaitRoutine(slot, child);
  return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  RoutineScheduler* s = h.promise().scheduler;
  // The deadline is absolute: 0.5 seconds awaited at time 2.0 is due at 2.5.
  s->SetWait(h.promise().slot, WaitKind::Seconds, s->clock().time() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  RoutineScheduler* s = h.promise().scheduler;
  s->SetWait(h.promise().slot, WaitKind::Realtime, s->clock().realtimeSinceStartup() + seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) {
  h.promise().scheduler->SetWaitPredicate(h.promise().slot, WaitKind::Until, std::move(predicate));
}

void WaitWhile::await_suspend(Routine::Handle h) {
  h.promise().scheduler->SetWaitPredicate(h.promise().slot, WaitKind::While, std::move(predicate));
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->SetWait(h.promise().slot, WaitKind::Fixed);
}

}  // namespace engine
