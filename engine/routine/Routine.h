// Timed routines on C++20 coroutines: the move-only `Routine` task type, its handle and the
// awaiters, each of which names the clock it counts on.
//
//   Routine Blink(Light& l) {
//     while (true) { l.Toggle(); co_await WaitForSeconds{0.5f}; }
//   }
//   RoutineHandle h = behaviour.StartCoroutine(Blink(light));
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

/// A weak handle to a started routine; stays valid (and false for IsRunning) after it ends.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineScheduler* s, uint32_t slot, uint32_t generation)
      : _scheduler(s), _slot(slot), _generation(generation) {}
  bool IsRunning() const;  ///< true until the routine returns or is stopped
  explicit operator bool() const { return IsRunning(); }
  bool operator==(const RoutineHandle&) const = default;

  // Awaiting a handle waits until that routine has ended (at once if it already has).
  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(std::coroutine_handle<> waiter) const;
  void await_resume() const noexcept {}

  uint32_t slot() const { return _slot; }
  uint32_t generation() const { return _generation; }
  RoutineScheduler* scheduler() const { return _scheduler; }

 private:
  RoutineScheduler* _scheduler = nullptr;
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

/// The coroutine return type. Created suspended; nothing runs until a scheduler starts it.
/// Awaiting a not-yet-started Routine from inside another routine starts it for the same
/// owner and waits for it to end.
class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;
    /// Set by NextFrame as the routine suspends; the scheduler takes it when the resume returns
    /// (the commonest wait costs the routine one store).
    bool waitsNextFrame = false;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(_h); }
  Handle Release() { return std::exchange(_h, {}); }  ///< the scheduler takes ownership

  // Awaiting a Routine: start it for the awaiting routine's owner and wait until it ends.
  bool await_ready() const noexcept { return !_h; }
  bool await_suspend(Handle waiter);
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

/// Resume at the next frame, after Update (step 4 of the frame).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().waitsNextFrame = true; }
  void await_resume() const noexcept {}
};

/// Resume once `seconds` of scaled game time have passed (stands still at time scale 0);
/// always at least one frame later.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resume once `seconds` of real time have passed; always at least one frame later.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resume in the first frame after this one in which `predicate` is true; tested once per
/// frame after Update.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Resume in the first frame after this one in which `predicate` is false.
struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Resume right after the next physics step (and its contact callbacks).
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
