#pragma once
// eng::Task<T> and eng::Task<>: awaitable results of C++20 coroutines.
//
// A task is eager: calling the coroutine runs it synchronously to its first await that does not
// complete at once. Task handles share one result; every awaiter (and GetResult) receives the
// value or the failure. A failure that nobody observes is logged as an exception when the last
// handle is dropped (for a dropped, fire-and-forget task: when it fails). Cancellation
// (eng::OperationCanceled) ends a task as Canceled and is never logged.
//
// A coroutine whose first parameter is a component (every member coroutine of a component) is
// bound to that host: it resumes only while the host exists; resumed after the host was
// destroyed (or while its destruction is under way), it ends as Canceled at once and runs none
// of its remaining code (destructors of its locals aside), logging nothing. A routine it awaits
// runs on that host (see RoutineHandle.h).
//
// A coroutine lambda keeps its captures in the closure object, not in its frame: call a
// capturing lambda coroutine only while the closure outlives the task (a named lambda), never as
// a temporary `[&]() -> Task<> {...}()` that suspends.
//
// All tasks run on the main thread.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/task/TaskHostGuard.h"

namespace eng {

class Component;
template <class T = void>
class Task;

enum class TaskStatus : uint8_t { Pending = 0, Succeeded = 1, Faulted = 2, Canceled = 3 };

// The binding of a component's member coroutines to their host (defined with the scene glue).
TaskHostGuard TaskHostGuardOf(const Component& host);

namespace task_detail {

// Thrown into a host-bound task resumed after its host is gone. Not a std::exception: game code
// catching engine errors never sees it.
struct HostGone {};

void LogUnobserved(const std::exception_ptr& error, const Object* context) noexcept;

class StateBase {
 public:
  StateBase(const StateBase&) = delete;
  StateBase& operator=(const StateBase&) = delete;

  void AddRef() noexcept { ++refs_; }
  void Release() noexcept {
    if (--refs_ == 0) Dispose();
  }
  [[nodiscard]] int RefCount() const noexcept { return refs_; }

  [[nodiscard]] TaskStatus Status() const noexcept { return status_; }
  [[nodiscard]] bool IsDone() const noexcept { return status_ != TaskStatus::Pending; }

  void AddWaiter(std::coroutine_handle<> waiter) { waiters_.push_back(waiter); }

  // Rethrows a failure or cancellation; marks the failure as observed.
  void RethrowIfFailed() {
    observed_ = true;
    if (status_ == TaskStatus::Faulted) std::rethrow_exception(error_);
    if (status_ == TaskStatus::Canceled) {
      if (error_) std::rethrow_exception(error_);
      throw OperationCanceled();
    }
  }
  [[nodiscard]] std::exception_ptr Error() noexcept {
    observed_ = true;
    return error_;
  }

  // Sets the final state and resumes every waiter inline, in the order they began to wait.
  bool Complete(TaskStatus status, std::exception_ptr error) {
    if (IsDone()) return false;
    status_ = status;
    error_ = std::move(error);
    if (!waiters_.empty()) {
      AddRef();  // a waiter may drop the last handle
      std::vector<std::coroutine_handle<>> waiters;
      waiters.swap(waiters_);
      for (auto waiter : waiters) waiter.resume();
      Release();
    }
    return true;
  }

 protected:
  explicit StateBase(int refs) noexcept : refs_(refs) {}
  virtual ~StateBase() = default;
  virtual void Destroy() noexcept = 0;
  [[nodiscard]] virtual const Object* LogContext() const noexcept { return nullptr; }

 private:
  void Dispose() noexcept {
    if (status_ == TaskStatus::Faulted && !observed_) LogUnobserved(error_, LogContext());
    Destroy();
  }

  std::vector<std::coroutine_handle<>> waiters_;
  std::exception_ptr error_;
  int refs_;
  TaskStatus status_ = TaskStatus::Pending;
  bool observed_ = false;
};

template <class T>
class State : public StateBase {
 public:
  template <class U>
  void SetValue(U&& value) {
    value_.emplace(std::forward<U>(value));
  }
  [[nodiscard]] T& Value() { return *value_; }

 protected:
  using StateBase::StateBase;

 private:
  std::optional<T> value_;
};

template <>
class State<void> : public StateBase {
 protected:
  using StateBase::StateBase;
};

// A result that is completed from outside (completion sources, ready-made results).
template <class T>
class DetachedState final : public State<T> {
 public:
  DetachedState() noexcept : State<T>(0) {}

 protected:
  void Destroy() noexcept override { delete this; }
};

template <class A>
decltype(auto) GetAwaiter(A&& awaitable) {
  if constexpr (requires { std::forward<A>(awaitable).operator co_await(); }) {
    return std::forward<A>(awaitable).operator co_await();
  } else if constexpr (requires { operator co_await(std::forward<A>(awaitable)); }) {
    return operator co_await(std::forward<A>(awaitable));
  } else {
    return std::forward<A>(awaitable);
  }
}

// Wraps every await of a task so that a resumption after the host's destruction ends the task.
// An awaiter that starts work on behalf of the task (a routine) learns the host through
// BindHost, and starts nothing once the host is gone.
template <class Inner>
struct GuardedAwaiter {
  Inner inner;
  const TaskHostGuard* guard;

  bool await_ready() {
    if constexpr (requires { inner.BindHost(*guard); }) {
      if (!guard->HostAlive()) return true;  // await_resume ends the task
      inner.BindHost(*guard);
    }
    return inner.await_ready();
  }
  template <class P>
  auto await_suspend(std::coroutine_handle<P> handle) {
    return inner.await_suspend(handle);
  }
  decltype(auto) await_resume() {
    if (!guard->HostAlive()) throw HostGone{};
    return inner.await_resume();
  }
};

template <class T>
class Promise;

template <class T>
class PromiseCommon : public State<T> {
 public:
  PromiseCommon() noexcept : State<T>(1) {}  // the running coroutine's own reference
  template <class Self, class... Rest>
  requires requires(Self& self) {
    { TaskHostGuardOf(self) } -> std::same_as<TaskHostGuard>;
  }
  explicit PromiseCommon(Self& self, Rest&...) : State<T>(1), host_(TaskHostGuardOf(self)) {}

  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) noexcept {
      handle.promise().Finish();  // may destroy the frame: touch nothing after
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept {
    try {
      throw;
    } catch (const HostGone&) {
      endStatus_ = TaskStatus::Canceled;
    } catch (const OperationCanceled&) {
      endStatus_ = TaskStatus::Canceled;
      endError_ = std::current_exception();
    } catch (...) {
      endStatus_ = TaskStatus::Faulted;
      endError_ = std::current_exception();
    }
  }

  template <class A>
  auto await_transform(A&& awaitable) {
    using Inner = decltype(GetAwaiter(std::forward<A>(awaitable)));
    return GuardedAwaiter<Inner>{GetAwaiter(std::forward<A>(awaitable)), &host_};
  }

  [[nodiscard]] const TaskHostGuard& Host() const noexcept { return host_; }

  void Finish() noexcept {
    // Completing resumes awaiters; their failures stay inside their own coroutines.
    this->Complete(endStatus_, std::move(endError_));
    this->Release();
  }

 protected:
  void Destroy() noexcept override {
    std::coroutine_handle<Promise<T>>::from_promise(static_cast<Promise<T>&>(*this)).destroy();
  }
  [[nodiscard]] const Object* LogContext() const noexcept override { return host_.Context(); }

 private:
  TaskHostGuard host_;
  std::exception_ptr endError_;
  TaskStatus endStatus_ = TaskStatus::Succeeded;
};

template <class T>
class Promise final : public PromiseCommon<T> {
 public:
  using PromiseCommon<T>::PromiseCommon;
  Task<T> get_return_object() noexcept;
  template <class U>
  void return_value(U&& value) {
    this->SetValue(std::forward<U>(value));
  }
};

template <>
class Promise<void> final : public PromiseCommon<void> {
 public:
  using PromiseCommon<void>::PromiseCommon;
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
};

}  // namespace task_detail
}  // namespace eng

namespace eng {

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = task_detail::Promise<T>;
  using State = task_detail::State<T>;

  // A task that has already succeeded (with a default value).
  Task() noexcept = default;
  Task(const Task& other) noexcept : state_(other.state_) {
    if (state_) state_->AddRef();
  }
  Task(Task&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
  Task& operator=(Task other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~Task() {
    if (state_) state_->Release();
  }

  [[nodiscard]] TaskStatus Status() const noexcept {
    return state_ ? state_->Status() : TaskStatus::Succeeded;
  }
  [[nodiscard]] bool IsCompleted() const noexcept { return Status() != TaskStatus::Pending; }
  [[nodiscard]] bool IsCompletedSuccessfully() const noexcept { return Status() == TaskStatus::Succeeded; }
  [[nodiscard]] bool IsFaulted() const noexcept { return Status() == TaskStatus::Faulted; }
  [[nodiscard]] bool IsCanceled() const noexcept { return Status() == TaskStatus::Canceled; }
  // The failure or cancellation (null otherwise); reading it counts as observing it.
  [[nodiscard]] std::exception_ptr Exception() const noexcept { return state_ ? state_->Error() : nullptr; }

  // The result of a completed task; rethrows its failure. Raises InvalidOperation while pending.
  decltype(auto) GetResult() const {
    if (state_ && !state_->IsDone()) throw InvalidOperation("The task has not completed yet.");
    return Awaiter{state_}.await_resume();
  }

  // Lets the task run on unobserved; its failure, if any, is logged.
  void Forget() noexcept {
    if (state_) std::exchange(state_, nullptr)->Release();
  }

  struct Awaiter {
    State* state;
    [[nodiscard]] bool await_ready() const noexcept { return state == nullptr || state->IsDone(); }
    void await_suspend(std::coroutine_handle<> waiter) { state->AddWaiter(waiter); }
    T await_resume() {
      if constexpr (std::is_void_v<T>) {
        if (state) state->RethrowIfFailed();
      } else {
        if (!state) return T{};
        state->RethrowIfFailed();
        if constexpr (std::is_copy_constructible_v<T>) {
          return state->Value();
        } else {
          return std::move(state->Value());
        }
      }
    }
  };
  Awaiter operator co_await() const noexcept { return Awaiter{state_}; }

  // Ready-made results.
  template <class U = T>
  requires(!std::is_void_v<T>) static Task FromResult(U&& value) {
    auto* state = new task_detail::DetachedState<T>();
    state->SetValue(std::forward<U>(value));
    state->Complete(TaskStatus::Succeeded, nullptr);
    return Task(state);
  }
  static Task FromException(std::exception_ptr error) {
    auto* state = new task_detail::DetachedState<T>();
    state->Complete(TaskStatus::Faulted, std::move(error));
    return Task(state);
  }
  static Task FromCanceled() {
    auto* state = new task_detail::DetachedState<T>();
    state->Complete(TaskStatus::Canceled, nullptr);
    return Task(state);
  }

  // Shares a result state (used by completion sources).
  explicit Task(State* state) noexcept : state_(state) {
    if (state_) state_->AddRef();
  }

 private:
  State* state_ = nullptr;
};

template <class T>
Task<T> task_detail::Promise<T>::get_return_object() noexcept {
  return Task<T>(this);
}
inline Task<void> task_detail::Promise<void>::get_return_object() noexcept { return Task<void>(this); }

// A task that has already succeeded.
inline Task<> CompletedTask() { return {}; }

}  // namespace eng
