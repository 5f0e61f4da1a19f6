#pragma once
// eng::CompletionSource<T>: a task completed by code rather than by a coroutine. Setting the
// result (or a failure, or cancellation) resumes every awaiter inline, inside the setting call.
// Copies share one task.
#include <exception>
#include <utility>

#include "engine/task/Task.h"

namespace eng {

template <class T = void>
class CompletionSource {
 public:
  CompletionSource() : state_(new task_detail::DetachedState<T>()) { state_->AddRef(); }
  CompletionSource(const CompletionSource& other) noexcept : state_(other.state_) { state_->AddRef(); }
  CompletionSource& operator=(const CompletionSource& other) noexcept {
    CompletionSource copy(other);
    std::swap(state_, copy.state_);
    return *this;
  }
  ~CompletionSource() { state_->Release(); }

  [[nodiscard]] eng::Task<T> Task() const noexcept { return eng::Task<T>(state_); }
  [[nodiscard]] TaskStatus Status() const noexcept { return state_->Status(); }

  template <class U = T>
  requires(!std::is_void_v<T>) bool TrySetResult(U&& value) {
    if (state_->IsDone()) return false;
    state_->SetValue(std::forward<U>(value));
    return state_->Complete(TaskStatus::Succeeded, nullptr);
  }
  bool TrySetResult() requires std::is_void_v<T> { return state_->Complete(TaskStatus::Succeeded, nullptr); }
  bool TrySetException(std::exception_ptr error) {
    return state_->Complete(TaskStatus::Faulted, std::move(error));
  }
  bool TrySetCanceled() { return state_->Complete(TaskStatus::Canceled, nullptr); }

  // As the Try forms, but a second completion raises InvalidOperation.
  template <class U = T>
  requires(!std::is_void_v<T>) void SetResult(U&& value) {
    if (!TrySetResult(std::forward<U>(value))) ThrowAlreadyCompleted();
  }
  void SetResult() requires std::is_void_v<T> {
    if (!TrySetResult()) ThrowAlreadyCompleted();
  }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(std::move(error))) ThrowAlreadyCompleted();
  }
  void SetCanceled() {
    if (!TrySetCanceled()) ThrowAlreadyCompleted();
  }

 private:
  [[noreturn]] static void ThrowAlreadyCompleted() {
    throw InvalidOperation(
        "An attempt was made to transition a task to a final state when it had already completed.");
  }

  task_detail::DetachedState<T>* state_;
};

}  // namespace eng
