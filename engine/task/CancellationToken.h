#pragma once
// A cancellation request that code polls. Cancelling only sets a flag: nothing is thrown into a
// loop that merely checks IsCancellationRequested(); the frame and delay awaitables that take a
// token end their wait with eng::OperationCanceled at their next check.
#include <atomic>
#include <memory>

#include "engine/core/Exceptions.h"

namespace eng {

namespace task_detail {
struct CancelState {
  std::atomic<bool> canceled{false};
};
}  // namespace task_detail

class CancellationToken {
 public:
  // The token that is never cancelled.
  CancellationToken() = default;
  [[nodiscard]] static CancellationToken None() { return {}; }

  [[nodiscard]] bool IsCancellationRequested() const noexcept {
    return state_ && state_->canceled.load(std::memory_order_acquire);
  }
  [[nodiscard]] bool CanBeCanceled() const noexcept { return state_ != nullptr; }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
  }

  friend bool operator==(const CancellationToken& a, const CancellationToken& b) noexcept {
    return a.state_ == b.state_;
  }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<const task_detail::CancelState> state)
      : state_(std::move(state)) {}

  std::shared_ptr<const task_detail::CancelState> state_;
};

}  // namespace eng
