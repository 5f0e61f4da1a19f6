#pragma once
// What a task keeps of the object it is bound to: a liveness test that stays valid after the
// object is gone, and the object itself as the log context.
#include <memory>

namespace eng {

class Object;

class TaskHostGuard {
 public:
  using AliveTest = bool (*)(const void* token) noexcept;

  TaskHostGuard() = default;
  TaskHostGuard(std::shared_ptr<const void> token, AliveTest alive, const Object* context)
      : token_(std::move(token)), alive_(alive), context_(context) {}

  [[nodiscard]] bool Bound() const noexcept { return alive_ != nullptr; }
  // True when unbound, or while the host exists.
  [[nodiscard]] bool HostAlive() const noexcept { return alive_ == nullptr || alive_(token_.get()); }
  [[nodiscard]] const Object* Context() const noexcept { return HostAlive() ? context_ : nullptr; }

 private:
  std::shared_ptr<const void> token_;
  AliveTest alive_ = nullptr;
  const Object* context_ = nullptr;
};

}  // namespace eng
