#pragma once
// The subscriber list behind eng::Event and eng::CallbackList: copy-on-write (a raise walks the
// list as it was when it began; changes swap in a new list), an id per subscription for
// connections, and removal of subscriptions whose target was destroyed.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Connection.h"

namespace eng::detail {

template <class Handler>
class HandlerList final : public ConnectionSource {
 public:
  struct Entry {
    Handler handler;
    uint64_t id = 0;
  };
  using List = std::vector<Entry>;

  uint64_t Add(const Handler& handler) {
    std::lock_guard lock(mutex_);
    const uint64_t id = nextId_++;
    auto next = std::make_shared<List>();
    if (list_) {
      next->reserve(list_->size() + 1);
      *next = *list_;
    }
    next->push_back({handler, id});
    list_ = std::move(next);
    return id;
  }

  // Removes the last subscription equal to `handler`.
  bool RemoveLast(const Handler& handler) {
    std::lock_guard lock(mutex_);
    if (!list_) return false;
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i].handler == handler) {
        RemoveAt(i);
        return true;
      }
    }
    return false;
  }
  bool RemoveId(uint64_t id) {
    std::lock_guard lock(mutex_);
    if (!list_ || id == 0) return false;
    for (size_t i = 0; i < list_->size(); ++i) {
      if ((*list_)[i].id == id) {
        RemoveAt(i);
        return true;
      }
    }
    return false;
  }
  // Removes every subscription whose target is gone.
  void DropDestroyed() {
    std::lock_guard lock(mutex_);
    if (!list_) return;
    auto next = std::make_shared<List>();
    for (const Entry& e : *list_)
      if (!e.handler.TargetDestroyed()) next->push_back(e);
    if (next->empty())
      list_.reset();
    else
      list_ = std::move(next);
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    list_.reset();
  }

  // Calls `call(handler)` for each subscription of the list as it is now, skipping those whose
  // target is gone (also when it went earlier in this raise), then drops those.
  template <class Call>
  void Raise(Call&& call) {
    auto snapshot = Snapshot();
    if (!snapshot) return;
    bool destroyed = false;
    for (const Entry& entry : *snapshot) {
      if (entry.handler.TargetDestroyed()) {
        destroyed = true;
        continue;
      }
      call(entry.handler);
    }
    if (destroyed) DropDestroyed();
  }

  [[nodiscard]] std::shared_ptr<const List> Snapshot() const {
    std::lock_guard lock(mutex_);
    return list_;
  }

  void Disconnect(uint64_t id) noexcept override {
    try {
      RemoveId(id);
    } catch (...) {  // only an allocation can fail here; the entry then stays until dropped
    }
  }
  [[nodiscard]] bool Connected(uint64_t id) const noexcept override {
    std::lock_guard lock(mutex_);
    if (!list_ || id == 0) return false;
    for (const Entry& e : *list_)
      if (e.id == id) return !e.handler.TargetDestroyed();
    return false;
  }

 private:
  void RemoveAt(size_t i) {
    if (list_->size() == 1) {
      list_.reset();
      return;
    }
    auto next = std::make_shared<List>();
    next->reserve(list_->size() - 1);
    next->insert(next->end(), list_->begin(), list_->begin() + static_cast<std::ptrdiff_t>(i));
    next->insert(next->end(), list_->begin() + static_cast<std::ptrdiff_t>(i + 1), list_->end());
    list_ = std::move(next);
  }

  // Guards the pointer only; never held while a handler runs.
  mutable std::mutex mutex_;
  std::shared_ptr<const List> list_;
  uint64_t nextId_ = 1;
};

}  // namespace eng::detail
