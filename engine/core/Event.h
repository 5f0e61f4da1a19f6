#pragma once
// A multicast event with a copy-on-write subscriber list.
//
// Subscribing and unsubscribing build a new list and swap it in, so they are safe from any thread
// and never disturb a raise in progress: a raise calls the list as it was when the raise began.
// The same handler may be subscribed twice (it then runs twice); unsubscribing removes its last
// subscription. A handler that throws stops the raise and the exception reaches the raiser.
// Raising copies no list and allocates nothing (unless it drops destroyed subscribers).
//
// Subscriptions end with their owner: a handler bound to a member of an eng::Object (or a
// closure wrapped with eng::IfAlive) is skipped once the object is destroyed, also when that
// happens earlier in the same raise, and is dropped from the list at the raise. Connect returns
// an eng::Connection that unsubscribes when it goes (keep it as a member):
//
//   eng::Connection paused_ = OnAppPauseEvent.Connect({this, &Listener::Paused});
#include <memory>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Delegate.h"
#include "engine/core/detail/HandlerList.h"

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
    if (handler) list_->Add(handler);
  }
  // Subscribes and returns the connection that ends this subscription (empty for a null handler).
  [[nodiscard]] Connection Connect(const Handler& handler) {
    if (!handler) return {};
    return Connection(list_, list_->Add(handler));
  }

  // Removes the last subscription equal to `handler`; returns false when there was none.
  bool Unsubscribe(const Handler& handler) { return list_->RemoveLast(handler); }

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
    list_->Raise([&](const Handler& handler) { handler(args...); });
  }
  void operator()(Args... args) const { Raise(args...); }

  void Clear() { list_->Clear(); }
  // Subscriptions, counting destroyed ones not yet dropped by a raise.
  [[nodiscard]] size_t Count() const {
    auto snapshot = list_->Snapshot();
    return snapshot ? snapshot->size() : 0;
  }
  [[nodiscard]] bool Contains(const Handler& handler) const {
    auto snapshot = list_->Snapshot();
    if (!snapshot) return false;
    for (const auto& entry : *snapshot)
      if (entry.handler == handler) return true;
    return false;
  }
  [[nodiscard]] std::vector<Handler> Handlers() const {
    std::vector<Handler> out;
    if (auto snapshot = list_->Snapshot()) {
      out.reserve(snapshot->size());
      for (const auto& entry : *snapshot) out.push_back(entry.handler);
    }
    return out;
  }

 private:
  // Shared with the connections, which hold it weakly.
  std::shared_ptr<detail::HandlerList<Handler>> list_ = std::make_shared<detail::HandlerList<Handler>>();
};

}  // namespace eng
