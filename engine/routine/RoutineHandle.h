#pragma once
// eng::RoutineHandle: names one started routine. Keeps no routine alive: once the routine has
// ended or been stopped the handle just reports that. Handles compare equal when they name the
// same start.
#include <coroutine>
#include <utility>

#include "engine/routine/Routine.h"
#include "engine/task/TaskHostGuard.h"

namespace eng {

namespace routine_detail {
struct Record;
void AddRef(Record* record) noexcept;
void Release(Record* record) noexcept;
bool IsLive(const Record* record) noexcept;
}  // namespace routine_detail

class RoutineHandle {
 public:
  RoutineHandle() noexcept = default;
  RoutineHandle(const RoutineHandle& other) noexcept : record_(other.record_) {
    if (record_) routine_detail::AddRef(record_);
  }
  RoutineHandle(RoutineHandle&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}
  RoutineHandle& operator=(RoutineHandle other) noexcept {
    std::swap(record_, other.record_);
    return *this;
  }
  ~RoutineHandle() {
    if (record_) routine_detail::Release(record_);
  }

  // Names a routine (running or not).
  [[nodiscard]] explicit operator bool() const noexcept { return record_ != nullptr; }
  // Started and neither ended nor stopped.
  [[nodiscard]] bool IsRunning() const noexcept { return record_ && routine_detail::IsLive(record_); }

  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) noexcept {
    return a.record_ == b.record_;
  }

  [[nodiscard]] routine_detail::Record* record() const noexcept { return record_; }
  // Takes a reference the caller already holds.
  static RoutineHandle Adopt(routine_detail::Record* record) noexcept {
    RoutineHandle h;
    h.record_ = record;
    return h;
  }

 private:
  routine_detail::Record* record_ = nullptr;
};

// A task awaits a routine: `co_await handle;` resumes once that routine has ended (or was
// stopped); `co_await SomeRoutine();` starts it when the task reaches the await and rethrows its
// failure. Started from a component's member task, the routine belongs to that component: it
// stops when the component is deactivated or destroyed, and the task then ends as cancelled,
// quietly (as it does when the routine is stopped in any other way). A component that is
// inactive or being destroyed starts no such routine; the task ends as cancelled there.
namespace routine_detail {
struct HandleAwaiter {
  RoutineHandle handle;
  bool ownsFailure = false;
  [[nodiscard]] bool await_ready() const noexcept { return !handle.IsRunning(); }
  bool await_suspend(std::coroutine_handle<> task);
  void await_resume() const;
};

struct OwnedAwaiter {
  Routine routine;
  const Object* host = nullptr;
  HandleAwaiter started;
  bool refused = false;

  // Called by a task before the await (see task_detail::GuardedAwaiter).
  void BindHost(const TaskHostGuard& guard) noexcept { host = guard.Context(); }
  bool await_ready();
  bool await_suspend(std::coroutine_handle<> task) { return started.await_suspend(task); }
  void await_resume() const;
};

// Starts a routine that a task awaits: on `host` when it is a component (null and logged when
// that component cannot run one now), else on the current world with no host.
RoutineHandle StartAwaitedRoutine(const Object* host, Routine routine);
}  // namespace routine_detail

routine_detail::HandleAwaiter operator co_await(const RoutineHandle& handle);
routine_detail::OwnedAwaiter operator co_await(Routine&& routine);

}  // namespace eng
