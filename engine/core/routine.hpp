#pragma once
// Wait routines: C++20 coroutines that wait scaled seconds or frames.
//
//   wb::Routine blink() {
//     co_await wb::wait_seconds(2.0);  // scaled time: stands still while the scale is 0
//     co_await wb::next_frame();
//   }
//   start_routine(blink());
//
// A routine belongs to the component that started it. It runs at once up to its first
// wait, is resumed by the frame loop after the frame's delayed calls, and ends when its
// component's object is deactivated or removed. A routine never resumes in the frame in
// which it began to wait, so waiting 0 seconds means "a following frame".

#include <exception>
#include <utility>

// The coroutine machinery comes from <coroutine>; a standard library that ships it only as
// the coroutines TS (libc++ 13, the browser build's) has it in <experimental/coroutine>,
// where the compiler looks for it then. Only this header names it.
#if __has_include(<coroutine>)
#include <coroutine>
namespace wb::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace wb::coro
#else
#include <experimental/coroutine>
namespace wb::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace wb::coro
#endif

namespace wb {

class Routine {
 public:
  struct promise_type {
    double wait_seconds = 0.0;  // what the routine waits for at its current suspension

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Runs the routine up to its next wait. Returns false once it has finished.
  bool resume() {
    if (done()) {
      return false;
    }
    handle_.resume();
    return !handle_.done();
  }
  double wait_seconds() const { return handle_ ? handle_.promise().wait_seconds : 0.0; }

 private:
  void reset() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }
  Handle handle_;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait_seconds = seconds; }
  void await_resume() const noexcept {}
};

// Waits `seconds` of scaled time (at least until a following frame).
inline WaitSeconds wait_seconds(double seconds) {
  return WaitSeconds{seconds};
}
// Waits until a following frame.
inline WaitSeconds next_frame() {
  return WaitSeconds{0.0};
}

}  // namespace wb
