// Resumable routines: a component's function that runs over several frames.
//
//   Routine Blink() { for (;;) { Toggle(); co_await WaitForSeconds(0.5f); } }
//   StartCoroutine(Blink());
//
// Waits: WaitForSeconds (game time; does not advance at time scale 0), WaitForSecondsRealtime,
// WaitForEndOfFrame, and NextFrame. An exception thrown inside a routine ends only that routine
// (the engine logs it).
#pragma once

#include <cstddef>
#include <exception>
#include <utility>

#include "engine/core/coroutine_compat.h"
#include "engine/core/routine_frames.h"

namespace engine {

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, EndOfFrame };

struct RoutineWait {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;  // duration asked for, counted from the step that asked
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    bool hasWait = false;
    std::exception_ptr error;

    // Frames come from RoutineFrames (recycled by size).
    static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::Release(frame, size); }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitable that records what the routine waits for; the scheduler resumes it when due.
struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = wait;
    h.promise().hasWait = true;
  }
  void await_resume() const noexcept {}
};

inline RoutineAwaiter WaitForSeconds(double gameSeconds) { return {{WaitKind::GameSeconds, gameSeconds}}; }
inline RoutineAwaiter WaitForSecondsRealtime(double realSeconds) { return {{WaitKind::RealSeconds, realSeconds}}; }
inline RoutineAwaiter WaitForEndOfFrame() { return {{WaitKind::EndOfFrame, 0}}; }
inline RoutineAwaiter NextFrame() { return {{WaitKind::NextFrame, 0}}; }

}  // namespace engine
