#pragma once
// A multicast event with a copy-on-write subscriber list.
//
// Subscribing and unsubscribing build a new list and swap it in, so they are safe from any thread
// and never disturb a raise in progress: a raise calls the list as it was when the raise began.
// The same handler may be subscribed twice (it then runs twice); unsubscribing removes its last
// subscription. A handler that throws stops the raise and the exception reaches the raiser.
// Raising copies no list and allocates nothing.
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Delegate.h"

namespace eng {

template <class Signature>
class Event;

template <class... Args>
class Event<void(Args...)> {
 public:
  using Handler = Delegate<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Subscribe(const Handler& handler) {
    if (!handler) return;
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<std::vector<Handler>>();
    if (list_) {
      next->reserve(list_->size() + 1);
      *next = *list_;
    }
    next->push_back(handler);
    list_ = std::move(next);
  }

  // Removes the last subscription equal to `handler`; returns false when there was none.
  bool Unsubscribe(const Handler& handler) {
    std::lock_guard lock(mutex_);
    if (!list_) return false;
    for (size_t i = list_->size(); i-- > 0;) {
      if (!((*list_)[i] == handler)) continue;
      if (list_->size() == 1) {
        list_.reset();
        return true;
      }
      auto next = std::make_shared<std::vector<Handler>>();
      next->reserve(list_->size() - 1);
      next->insert(next->end(), list_->begin(), list_->begin() + static_cast<std::ptrdiff_t>(i));
      next->insert(next->end(), list_->begin() + static_cast<std::ptrdiff_t>(i + 1), list_->end());
      list_ = std::move(next);
      return true;
    }
    return false;
  }

  Event& operator+=(const Handler& handler) {
    Subscribe(handler);
    return *this;
  }
  Event& operator-=(const Handler& handler) {
    Unsubscribe(handler);
    return *this;
  }

  // Calls the handlers subscribed when the raise began, in subscription order.
  void Raise(Args... args) const {
    std::shared_ptr<const std::vector<Handler>> snapshot = Snapshot();
    if (!snapshot) return;
    for (const Handler& handler : *snapshot) handler(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  void Clear() {
    std::lock_guard lock(mutex_);
    list_.reset();
  }
  [[nodiscard]] size_t Count() const {
    auto snapshot = Snapshot();
    return snapshot ? snapshot->size() : 0;
  }
  [[nodiscard]] bool Contains(const Handler& handler) const {
    auto snapshot = Snapshot();
    if (!snapshot) return false;
    for (const Handler& h : *snapshot)
      if (h == handler) return true;
    return false;
  }
  [[nodiscard]] std::vector<Handler> Handlers() const {
    auto snapshot = Snapshot();
    return snapshot ? *snapshot : std::vector<Handler>{};
  }

 private:
  std::shared_ptr<const std::vector<Handler>> Snapshot() const {
    std::lock_guard lock(mutex_);
    return list_;
  }

  // Guards the pointer only; never held while a handler runs.
  mutable std::mutex mutex_;
  std::shared_ptr<const std::vector<Handler>> list_;
};

}  // namespace eng
