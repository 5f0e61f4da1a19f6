#pragma once
// eng::UiEvent<Args...>: the event list of a UI control (a button's click, a slider's or a
// dropdown's value change). Two kinds of listener, called in this order:
//   persistent listeners: a target component and a method name from the target's
//     ENG_INVOKABLE list, with no argument, a stored int, or (for an int event) the event's
//     own value. They are stored fields: an Instantiate copy keeps them, and a target inside
//     the copied subtree is pointed at its copy, so a copied screen calls its copy.
//   run-time listeners: closures added in code; never copied.
// An absent target is skipped; a method the target does not list (or lists with another
// argument) logs a warning; an exception from a listener is logged and the rest still run.
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/HandleType.h"
#include "engine/meta/Describer.h"
#include "engine/meta/TypeOf.h"
#include "engine/scene/Component.h"

namespace eng {

struct PersistentCall {
  enum class Argument : int { None = 0, Int = 1, EventValue = 2 };

  Ref<Component> target;
  std::string method;
  Argument argument = Argument::None;
  int intArgument = 0;

  void RemapRefs(const RefRemap& remap) { target.Remap(remap); }

  // Files name a listener as {"target": handle, "method": "OnCollectButton"} (and the argument).
  static void DescribeType(meta::Describer<PersistentCall>& d) {
    d.Name("PersistentCall").ENG_FIELD(target).ENG_FIELD(method).ENG_FIELD(argument).ENG_FIELD(intArgument);
  }
};

ENG_ENUM(PersistentCall::Argument, "PersistentCall+Argument", None, Int, EventValue)

namespace detail {
// Calls the persistent call; `eventValue` is the event's int value when it has one.
void RunPersistentCall(const PersistentCall& call, const int* eventValue);
void LogListenerException();
}  // namespace detail

template <class... Args>
class UiEvent {
 public:
  UiEvent() = default;
  // Copies keep the persistent listeners only.
  UiEvent(const UiEvent& other) : persistent_(other.persistent_) {}
  UiEvent& operator=(const UiEvent& other) {
    if (this != &other) persistent_ = other.persistent_;
    return *this;
  }
  UiEvent(UiEvent&&) noexcept = default;
  UiEvent& operator=(UiEvent&&) noexcept = default;

  // --- persistent listeners ---
  void AddPersistentListener(const Ref<Component>& target, std::string method) {
    persistent_.push_back({target, std::move(method), PersistentCall::Argument::None, 0});
  }
  void AddPersistentListener(const Ref<Component>& target, std::string method, int argument) {
    persistent_.push_back({target, std::move(method), PersistentCall::Argument::Int, argument});
  }
  // The method receives the event's value (int events only).
  void AddPersistentValueListener(const Ref<Component>& target, std::string method) {
    static_assert(std::is_same_v<std::tuple<std::decay_t<Args>...>, std::tuple<int>>,
                  "only an int event passes its value to a persistent listener");
    persistent_.push_back({target, std::move(method), PersistentCall::Argument::EventValue, 0});
  }
  [[nodiscard]] int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
  [[nodiscard]] std::vector<PersistentCall>& persistentCalls() { return persistent_; }
  [[nodiscard]] const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }

  // --- run-time listeners ---
  // Returns an id for RemoveListener.
  int AddListener(std::function<void(Args...)> listener) {
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->first == id) {
        listeners_.erase(it);
        return;
      }
    }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  [[nodiscard]] int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) {
    const int* value = EventValue(args...);
    for (size_t i = 0; i < persistent_.size(); ++i) detail::RunPersistentCall(persistent_[i], value);
    if (listeners_.empty()) return;
    // Listeners may add or remove listeners: the pass runs over a snapshot.
    auto snapshot = listeners_;
    for (auto& [id, fn] : snapshot) {
      try {
        fn(args...);
      } catch (...) {
        detail::LogListenerException();
      }
    }
  }

  void RemapRefs(const RefRemap& remap) {
    for (auto& call : persistent_) call.RemapRefs(remap);
  }

  // In files the persistent listeners only: {"persistent": [call, ...]}.
  static void DescribeType(meta::Describer<UiEvent>& d) {
    if constexpr (sizeof...(Args) == 0)
      d.Name("UiEvent");
    else
      d.template GenericName<Args...>("UiEvent`1");
    d.Field("persistent", &UiEvent::persistent_);
  }

 private:
  static const int* EventValue(const Args&... args) {
    if constexpr (std::is_same_v<std::tuple<std::decay_t<Args>...>, std::tuple<int>>) {
      return &std::get<0>(std::tie(args...));
    } else {
      return nullptr;
    }
  }

  std::vector<PersistentCall> persistent_;
  std::vector<std::pair<int, std::function<void(Args...)>>> listeners_;
  int nextId_ = 1;
};

}  // namespace eng
