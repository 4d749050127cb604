#pragma once
// Step routines: C++20 coroutines that wait across frames.
//
//     Routine Loader::LoadRoutine(int index, int delay) {
//       co_await WaitSeconds(delay);          // game time: slowed by the time scale
//       auto op = SceneManager::LoadSceneAsync(index);
//       while (!op->isDone()) co_await NextFrame();
//     }
//     StartRoutine(LoadRoutine(3, 2));
//
// A started routine runs at once up to its first wait. Waits are resumed in
// the frame's routine phase (after every per-frame step). A routine stops
// when its component is destroyed or its object is deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform::core {

// What a routine is waiting for.
struct RoutineWait {
  enum class Kind { None, NextFrame, GameSeconds, RealSeconds };
  Kind kind = Kind::None;
  double seconds = 0.0;     // requested wait
  double until = 0.0;       // absolute time it ends (set when the wait begins)
  int64_t fromFrame = 0;    // frame the wait began in
};

struct WaitSeconds {
  explicit WaitSeconds(double s) : seconds(s) {}
  double seconds;
};
// Waits unscaled time: runs on at a time scale of 0.
struct WaitRealSeconds {
  explicit WaitRealSeconds(double s) : seconds(s) {}
  double seconds;
};
struct NextFrame {};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealSeconds w);
    std::suspend_always await_transform(NextFrame);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Identifies a started routine, to stop it later; 0 is "none".
using RoutineId = uint64_t;

}  // namespace platform::core
