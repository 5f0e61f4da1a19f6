#pragma once
// eng::RoutineHandle: names one started routine. Keeps no routine alive: once the routine has
// ended or been stopped the handle just reports that. Handles compare equal when they name the
// same start.
#include <coroutine>
#include <utility>

#include "engine/routine/Routine.h"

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

// A task awaits a routine: `co_await handle;` resumes once that routine has ended;
// `co_await SomeRoutine();` runs it on the current world and rethrows its failure.
namespace routine_detail {
struct HandleAwaiter {
  RoutineHandle handle;
  bool ownsFailure = false;
  [[nodiscard]] bool await_ready() const noexcept { return !handle.IsRunning(); }
  bool await_suspend(std::coroutine_handle<> task);
  void await_resume() const;
};
}  // namespace routine_detail

routine_detail::HandleAwaiter operator co_await(const RoutineHandle& handle);
routine_detail::HandleAwaiter operator co_await(Routine&& routine);

}  // namespace eng
