#pragma once
// Timed sequences as C++20 coroutines. A component method returning Sequence may
//   co_await WaitSeconds{s};      // game time: stops while the time scale is 0
//   co_await WaitRealSeconds{s};  // unscaled time
//   co_await WaitFrames{n};       // n frames (1 = next frame)
//   co_await WaitUntil{pred};     // checked once per frame
// The scheduler owns started sequences; destroying one (stop, or its object going away) ends
// it at its current wait without running further code.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

using SequenceId = std::uint64_t;

struct WaitSeconds {
  double seconds;
};
struct WaitRealSeconds {
  double seconds;
};
struct WaitFrames {
  int frames = 1;
};
struct WaitUntil {
  std::function<bool()> condition;
};

// What a suspended sequence waits for; filled in by the awaitables, read by the scheduler.
struct SequenceWait {
  enum class Kind { None, GameTime, RealTime, Frames, Until } kind = Kind::None;
  double seconds = 0;  // relative, turned into a deadline by the scheduler
  int frames = 0;
  std::function<bool()> condition;
};

class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitSeconds w) {
      wait = {SequenceWait::Kind::GameTime, w.seconds, 0, {}};
      return {};
    }
    Awaiter await_transform(WaitRealSeconds w) {
      wait = {SequenceWait::Kind::RealTime, w.seconds, 0, {}};
      return {};
    }
    Awaiter await_transform(WaitFrames w) {
      wait = {SequenceWait::Kind::Frames, 0, w.frames < 1 ? 1 : w.frames, {}};
      return {};
    }
    Awaiter await_transform(WaitUntil w) {
      wait = {SequenceWait::Kind::Until, 0, 0, std::move(w.condition)};
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Runs to the next wait (or the end).
  void resume() {
    if (handle_ && !handle_.done()) {
      handle_.promise().wait = {};
      handle_.resume();
    }
  }
  SequenceWait& wait() { return handle_.promise().wait; }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace platform
