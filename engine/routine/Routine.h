#pragma once
// eng::Routine: a coroutine stepped by the frame loop on behalf of a host component.
//
//   eng::Routine Blink() {
//     while (true) { ...; co_yield eng::WaitSeconds{0.1f}; }
//   }
//   StartRoutine("Blink", Blink());
//
// A Routine is created suspended and does nothing until it is started; its first step then runs
// inside the start call. See Waits.h for what it may yield. `co_await` is not allowed inside a
// routine (await tasks from a task instead).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/routine/Waits.h"

namespace eng {

class Routine;
class RoutineHandle;

namespace routine_detail {

struct Record;

// The wait a suspended routine step asked for.
struct YieldedWait {
  enum class Kind : uint8_t { NextFrame, Seconds, RealSeconds, Poll, EndOfFrame, PhysicsStep, Nested, Other };
  Kind kind = Kind::NextFrame;
  float seconds = 0.f;
  double end = 0.0;  // Seconds / RealSeconds: the clock reading that ends the wait
  // Poll: true once the wait is over.
  bool (*poll)(void* target) = nullptr;
  void* target = nullptr;
  std::coroutine_handle<> nested;  // Nested: the child, owned by the runner from here on
  Record* other = nullptr;         // Other: the routine waited for
};

class Promise {
 public:
  Routine get_return_object() noexcept;
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  template <class T>
  void await_transform(T&&) = delete;  // routines yield; they do not await

  std::suspend_always yield_value(std::nullptr_t) noexcept { return Set(YieldedWait::Kind::NextFrame); }
  std::suspend_always yield_value(WaitSeconds w) noexcept {
    Set(YieldedWait::Kind::Seconds);
    wait.seconds = w.seconds;
    return {};
  }
  std::suspend_always yield_value(WaitRealSeconds w) noexcept {
    Set(YieldedWait::Kind::RealSeconds);
    wait.seconds = w.seconds;
    return {};
  }
  template <class P>
  std::suspend_always yield_value(WaitUntil<P>& w) noexcept {
    return SetPoll(&w.predicate, [](void* p) -> bool { return static_cast<bool>((*static_cast<P*>(p))()); });
  }
  template <class P>
  std::suspend_always yield_value(WaitUntil<P>&& w) noexcept {
    return yield_value(w);
  }
  template <class P>
  std::suspend_always yield_value(WaitWhile<P>& w) noexcept {
    return SetPoll(&w.predicate, [](void* p) -> bool { return !static_cast<bool>((*static_cast<P*>(p))()); });
  }
  template <class P>
  std::suspend_always yield_value(WaitWhile<P>&& w) noexcept {
    return yield_value(w);
  }
  std::suspend_always yield_value(WaitObject& w) noexcept {
    return SetPoll(&w, [](void* p) -> bool { return !static_cast<WaitObject*>(p)->KeepWaiting(); });
  }
  std::suspend_always yield_value(WaitObject&& w) noexcept { return yield_value(w); }
  std::suspend_always yield_value(WaitEndOfFrame) noexcept { return Set(YieldedWait::Kind::EndOfFrame); }
  std::suspend_always yield_value(WaitPhysicsStep) noexcept { return Set(YieldedWait::Kind::PhysicsStep); }
  std::suspend_always yield_value(Routine&& child) noexcept;
  std::suspend_always yield_value(Routine& child) noexcept;
  std::suspend_always yield_value(const RoutineHandle& other) noexcept;

  YieldedWait wait;
  std::exception_ptr error;

 private:
  std::suspend_always Set(YieldedWait::Kind kind) noexcept {
    wait.kind = kind;
    wait.end = 0.0;
    return {};
  }
  std::suspend_always SetPoll(void* target, bool (*poll)(void*)) noexcept {
    Set(YieldedWait::Kind::Poll);
    wait.target = target;
    wait.poll = poll;
    return {};
  }
};

}  // namespace routine_detail

class [[nodiscard]] Routine {
 public:
  using promise_type = routine_detail::Promise;

  Routine() noexcept = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // False once started (the runner owns it) or when empty.
  [[nodiscard]] explicit operator bool() const noexcept { return static_cast<bool>(handle_); }

  // Hands the coroutine to a runner.
  [[nodiscard]] std::coroutine_handle<promise_type> Release() noexcept { return std::exchange(handle_, {}); }

 private:
  friend class routine_detail::Promise;
  explicit Routine(std::coroutine_handle<promise_type> handle) noexcept : handle_(handle) {}
  void Reset() noexcept {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  std::coroutine_handle<promise_type> handle_;
};

inline Routine routine_detail::Promise::get_return_object() noexcept {
  return Routine(std::coroutine_handle<Promise>::from_promise(*this));
}
inline std::suspend_always routine_detail::Promise::yield_value(Routine&& child) noexcept {
  return yield_value(child);
}
inline std::suspend_always routine_detail::Promise::yield_value(Routine& child) noexcept {
  std::coroutine_handle<Promise> h = child.Release();
  if (!h) return Set(YieldedWait::Kind::NextFrame);  // an empty routine waits one frame
  Set(YieldedWait::Kind::Nested);
  wait.nested = h;
  return {};
}

}  // namespace eng
