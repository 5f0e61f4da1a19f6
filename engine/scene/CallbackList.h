#pragma once
// A small subscriber list for the world's notifications (scene loaded, application pause,
// ...). Add returns an id for Remove; Raise calls a snapshot, so handlers may subscribe and
// unsubscribe while it runs. Exceptions from handlers are caught and logged.
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

template <class... Args>
class CallbackList {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    const int id = nextId_++;
    handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  void Remove(int id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->first == id) {
        handlers_.erase(it);
        return;
      }
    }
  }
  [[nodiscard]] bool empty() const { return handlers_.empty(); }
  [[nodiscard]] size_t size() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

  void Raise(Args... args) const {
    auto snapshot = handlers_;
    for (auto& entry : snapshot) {
      try {
        (*entry.second)(args...);
      } catch (const std::exception& e) {
        Log::Exception(e);
      } catch (...) {
        Log::Write(LogType::Exception, "System.Exception: unknown failure in an event handler");
      }
    }
  }

 private:
  std::vector<std::pair<int, std::shared_ptr<Handler>>> handlers_;
  int nextId_ = 1;
};

}  // namespace eng
