#pragma once
// eng::IfAlive(object, closure): a closure that runs only while `object` exists.
//
//   RoutineHandler::Invoke(eng::IfAlive(this, [this] { ++ticks; }), 0.1f);
//   world.sceneLoaded += eng::IfAlive(this, [this](eng::Scene s, eng::LoadSceneMode) { ... });
//
// Once the object is destroyed the call is skipped without a word (a closure returning a value
// then returns a default one). Event and callback lists recognise a guarded closure and drop it
// at their next raise. A null object counts as destroyed. Whatever else the closure captures by
// pointer or reference must live at least as long as the object.
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/detail/ObjectSlot.h"

namespace eng {

template <class F>
class AliveGuarded {
 public:
  AliveGuarded(std::shared_ptr<const detail::ObjectSlot> life, F closure)
      : life_(std::move(life)), object_(life_->object), closure_(std::move(closure)) {}

  // The object still exists (and was not replaced by another in place).
  [[nodiscard]] bool alive() const noexcept { return object_ != nullptr && life_->object == object_; }
  [[nodiscard]] const std::shared_ptr<const detail::ObjectSlot>& life() const noexcept { return life_; }
  [[nodiscard]] const void* object() const noexcept { return object_; }

  template <class... A>
  requires std::is_invocable_v<F&, A...> std::invoke_result_t<F&, A...>
  operator()(A&&... args) { return Call(closure_, std::forward<A>(args)...); }
  template <class... A>
  requires std::is_invocable_v<const F&, A...> std::invoke_result_t<const F&, A...>
  operator()(A&&... args) const { return Call(closure_, std::forward<A>(args)...); }

 private:
  template <class G, class... A>
  auto Call(G& closure, A&&... args) const -> std::invoke_result_t<G&, A...> {
    using R = std::invoke_result_t<G&, A...>;
    if (!alive()) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    return closure(std::forward<A>(args)...);
  }

  std::shared_ptr<const detail::ObjectSlot> life_;
  const void* object_ = nullptr;
  F closure_;
};

namespace detail {
template <class T>
inline constexpr bool kIsAliveGuarded = false;
template <class F>
inline constexpr bool kIsAliveGuarded<AliveGuarded<F>> = true;

inline const std::shared_ptr<const ObjectSlot>& DeadSlot() {
  static const std::shared_ptr<const ObjectSlot> dead = std::make_shared<const ObjectSlot>();
  return dead;
}
}  // namespace detail

template <class O, class F>
requires detail::HasObjectSlot<O>
[[nodiscard]] AliveGuarded<std::decay_t<F>> IfAlive(const O* object, F&& closure) {
  std::shared_ptr<const detail::ObjectSlot> life = object != nullptr ? object->slot() : detail::DeadSlot();
  return AliveGuarded<std::decay_t<F>>(std::move(life), std::forward<F>(closure));
}

}  // namespace eng
