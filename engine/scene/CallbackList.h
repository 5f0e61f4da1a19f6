#pragma once
// A small subscriber list for the world's notifications (scene loaded, application pause,
// ...). Add returns an id for Remove, Connect an eng::Connection that removes the handler when
// it goes. Raise calls a snapshot, so handlers may subscribe and unsubscribe while it runs.
// Exceptions from handlers are caught and logged.
//
// A handler bound to a member of an eng::Object, or a closure wrapped with eng::IfAlive, is
// skipped once its object is destroyed and dropped at the next raise; a plain closure must not
// capture anything that may be gone when the notification comes.
#include <exception>
#include <utility>

#include "engine/core/Connection.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/detail/HandlerList.h"

namespace eng {

template <class... Args>
class CallbackList {
 public:
  using Handler = Delegate<void(Args...)>;

  CallbackList() = default;
  CallbackList(const CallbackList&) = delete;
  CallbackList& operator=(const CallbackList&) = delete;

  int Add(const Handler& handler) {
    if (!handler) return 0;
    return static_cast<int>(list_->Add(handler));
  }
  [[nodiscard]] Connection Connect(const Handler& handler) {
    if (!handler) return {};
    return Connection(list_, list_->Add(handler));
  }
  void Remove(int id) { list_->RemoveId(static_cast<uint64_t>(id)); }
  [[nodiscard]] bool empty() const { return size() == 0; }
  [[nodiscard]] size_t size() const {
    auto snapshot = list_->Snapshot();
    return snapshot ? snapshot->size() : 0;
  }
  void Clear() { list_->Clear(); }

  void Raise(Args... args) const {
    list_->Raise([&](const Handler& handler) {
      try {
        handler(args...);
      } catch (const std::exception& e) {
        Log::Exception(e);
      } catch (...) {
        Log::Write(LogType::Exception, "System.Exception: unknown failure in an event handler");
      }
    });
  }

 private:
  std::shared_ptr<detail::HandlerList<Handler>> list_ = std::make_shared<detail::HandlerList<Handler>>();
};

}  // namespace eng
