#pragma once
// The owner side of a cancellation token. Copies share one request (the source is a handle).
#include <memory>

#include "engine/task/CancellationToken.h"

namespace eng {

class CancellationTokenSource {
 public:
  CancellationTokenSource() : state_(std::make_shared<task_detail::CancelState>()) {}

  // Idempotent; safe from any thread.
  void Cancel() noexcept { state_->canceled.store(true, std::memory_order_release); }
  [[nodiscard]] bool IsCancellationRequested() const noexcept {
    return state_->canceled.load(std::memory_order_acquire);
  }
  [[nodiscard]] CancellationToken Token() const { return CancellationToken(state_); }

 private:
  std::shared_ptr<task_detail::CancelState> state_;
};

}  // namespace eng
