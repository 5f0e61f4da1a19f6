#pragma once
// Comparable, combinable callbacks.
//
// A Delegate is one callable with an identity: a bound member function (target + method), a free
// function, or a wrapped closure. Two delegates are equal when they call the same function on the
// same target; a wrapped closure equals only its own copies. Copying never allocates (a closure is
// shared between copies), so handler lists can be copied and raised without allocation.
//
// A delegate bound to a member of an eng::Object (a component, a scene object, a data asset)
// also remembers the object's liveness, as eng::Ref does: once the object is destroyed, calling
// the delegate does nothing (a value-returning one returns a default value), and events and
// callback lists drop it at their next raise. A closure wrapped with eng::IfAlive behaves the
// same. A plain closure or a free function is always called: what it captures must outlive it.
//
// A MulticastDelegate is an ordered, immutable list of delegates: `+` appends, `-` removes the last
// occurrence of the other side's list, invoking calls every entry in order.
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/IfAlive.h"
#include "engine/core/detail/ObjectSlot.h"

namespace eng {

template <class Signature>
class Delegate;

template <class Signature>
class MulticastDelegate;

namespace delegate_detail {
struct Probe {
  virtual ~Probe() = default;
  void Method() {}
};
// Big enough for any pointer to member function on the supported ABIs.
inline constexpr size_t kMethodStorage = sizeof(void(Probe::*)());
template <class T>
inline constexpr bool kIsMulticast = false;
template <class S>
inline constexpr bool kIsMulticast<MulticastDelegate<S>> = true;
}  // namespace delegate_detail

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  using Result = R;

  Delegate() noexcept = default;
  Delegate(std::nullptr_t) noexcept {}  // NOLINT: a null delegate, as a handler slot starts

  // A free (or static) function.
  Delegate(R (*function)(Args...)) noexcept {  // NOLINT: implicit like the runtime's method groups
    if (function == nullptr) return;
    StoreMethod(function);
    stub_ = &CallFunction;
  }

  // A member function bound to a target; identity is (target, method).
  template <class T, class C>
  requires std::is_base_of_v<C, T> Delegate(T* target, R (C::*method)(Args...))
  noexcept {
    Bind(static_cast<C*>(target), method);
    TrackLife(target);
  }
  template <class T, class C>
  requires std::is_base_of_v<C, T> Delegate(const T* target, R (C::*method)(Args...) const)
  noexcept {
    Bind(const_cast<C*>(static_cast<const C*>(target)), method);
    TrackLife(target);
  }
  template <class T, class C>
  requires std::is_base_of_v<C, T> Delegate(T* target, R (C::*method)(Args...) const)
  noexcept {
    Bind(static_cast<C*>(target), method);
    TrackLife(target);
  }

  // A function whose parameters differ but accept the arguments (`const Scene&` for `Scene`):
  // wrapped like a closure.
  template <class F>
  requires(std::is_function_v<F> && !std::is_same_v<F, R(Args...)> && std::is_invocable_r_v<R, F*, Args...>)
      Delegate(F* function)  // NOLINT: implicit like the runtime's method groups
  {
    if (function == nullptr) return;
    auto call = [function](Args... args) -> R { return function(std::forward<Args>(args)...); };
    closure_ = std::make_shared<decltype(call)>(call);
    stub_ = &CallClosure<decltype(call)>;
  }

  // A wrapped closure (lambda, functor): equal only to copies of this delegate.
  template <class F>
  requires(std::is_class_v<std::remove_cvref_t<F>> && !std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
           !delegate_detail::kIsMulticast<std::remove_cvref_t<F>> && std::is_invocable_r_v<R, F&, Args...>)
      Delegate(F&& closure)  // NOLINT: implicit so handlers read `event += [](...) {...}`
      : closure_(std::make_shared<std::remove_cvref_t<F>>(std::forward<F>(closure))) {
    stub_ = &CallClosure<std::remove_cvref_t<F>>;
    if constexpr (detail::kIsAliveGuarded<std::remove_cvref_t<F>>) {
      const auto& guarded = *static_cast<const std::remove_cvref_t<F>*>(closure_.get());
      life_ = guarded.life();
      lifeObject_ = guarded.object();
    }
  }

  // Calls the function; an empty delegate raises a null reference like the runtime's null call.
  // A delegate whose target was destroyed is skipped.
  R operator()(Args... args) const {
    if (stub_ == nullptr) throw NullReference();
    if (TargetDestroyed()) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    return stub_(*this, std::forward<Args>(args)...);
  }
  R Invoke(Args... args) const { return (*this)(std::forward<Args>(args)...); }

  [[nodiscard]] explicit operator bool() const noexcept { return stub_ != nullptr; }
  [[nodiscard]] bool IsEmpty() const noexcept { return stub_ == nullptr; }
  // The bound object, or null for free functions and closures.
  [[nodiscard]] const void* Target() const noexcept { return target_; }
  // Bound to an object (or guarded by one) that has been destroyed.
  [[nodiscard]] bool TargetDestroyed() const noexcept {
    return life_ && (lifeObject_ == nullptr || life_->object != lifeObject_);
  }

  friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
    if (a.stub_ != b.stub_) return false;
    if (a.stub_ == nullptr) return true;
    if (a.closure_ || b.closure_) return a.closure_ == b.closure_;
    return a.target_ == b.target_ && std::memcmp(a.method_, b.method_, sizeof(a.method_)) == 0;
  }
  friend bool operator==(const Delegate& a, std::nullptr_t) noexcept { return a.stub_ == nullptr; }

  friend MulticastDelegate<R(Args...)> operator+(const Delegate& a, const Delegate& b) {
    return MulticastDelegate<R(Args...)>(a) + b;
  }

 private:
  using Stub = R (*)(const Delegate&, Args...);

  template <class M>
  void StoreMethod(M method) noexcept {
    static_assert(sizeof(M) <= sizeof(method_), "member function pointer too large");
    std::memcpy(method_, &method, sizeof(M));
  }
  template <class M>
  M LoadMethod() const noexcept {
    M method;
    std::memcpy(&method, method_, sizeof(M));
    return method;
  }

  template <class C, class M>
  void Bind(C* target, M method) noexcept {
    if (target == nullptr || method == nullptr) return;
    target_ = target;
    StoreMethod(method);
    stub_ = &CallMember<C, M>;
  }
  template <class T>
  void TrackLife(const T* target) noexcept {
    if constexpr (detail::HasObjectSlot<T>) {
      if (stub_ != nullptr) {
        life_ = target->slot();
        lifeObject_ = life_->object;
      }
    }
  }

  static R CallFunction(const Delegate& self, Args... args) {
    return self.template LoadMethod<R (*)(Args...)>()(std::forward<Args>(args)...);
  }
  template <class C, class M>
  static R CallMember(const Delegate& self, Args... args) {
    return (static_cast<C*>(self.target_)->*self.template LoadMethod<M>())(std::forward<Args>(args)...);
  }
  template <class F>
  static R CallClosure(const Delegate& self, Args... args) {
    return (*static_cast<F*>(self.closure_.get()))(std::forward<Args>(args)...);
  }

  Stub stub_ = nullptr;
  void* target_ = nullptr;
  alignas(void*) unsigned char method_[delegate_detail::kMethodStorage] = {};
  std::shared_ptr<void> closure_;
  // Set for targets that can be destroyed: their slot, and the object it named when bound (a
  // slot that names another object now belongs to a replacement).
  std::shared_ptr<const detail::ObjectSlot> life_;
  const void* lifeObject_ = nullptr;
};

// An ordered list of delegates, immutable once made (combining makes a new list).
template <class R, class... Args>
class MulticastDelegate<R(Args...)> {
 public:
  using Entry = Delegate<R(Args...)>;

  MulticastDelegate() noexcept = default;
  MulticastDelegate(std::nullptr_t) noexcept {}  // NOLINT
  MulticastDelegate(const Entry& single) {       // NOLINT: a single delegate is a list of one
    if (single) list_ = std::make_shared<const std::vector<Entry>>(1, single);
  }

  // Calls every entry in order; returns the last result. Empty raises a null reference.
  R operator()(Args... args) const {
    if (!list_) throw NullReference();
    auto keep = list_;  // a handler may reassign this delegate
    const auto& entries = *keep;
    for (size_t i = 0; i + 1 < entries.size(); ++i) entries[i](args...);
    return entries.back()(std::forward<Args>(args)...);
  }
  R Invoke(Args... args) const { return (*this)(std::forward<Args>(args)...); }

  [[nodiscard]] explicit operator bool() const noexcept { return list_ != nullptr; }
  [[nodiscard]] size_t Count() const noexcept { return list_ ? list_->size() : 0; }
  [[nodiscard]] const Entry& operator[](size_t i) const { return list_->at(i); }
  [[nodiscard]] std::vector<Entry> InvocationList() const { return list_ ? *list_ : std::vector<Entry>{}; }

  friend MulticastDelegate operator+(const MulticastDelegate& a, const MulticastDelegate& b) {
    if (!a.list_) return b;
    if (!b.list_) return a;
    std::vector<Entry> joined(*a.list_);
    joined.insert(joined.end(), b.list_->begin(), b.list_->end());
    return MulticastDelegate(std::move(joined));
  }
  // Removes the last occurrence of b's whole list as a contiguous run; unchanged if absent.
  friend MulticastDelegate operator-(const MulticastDelegate& a, const MulticastDelegate& b) {
    if (!a.list_ || !b.list_) return a;
    const auto& xs = *a.list_;
    const auto& ys = *b.list_;
    if (ys.size() > xs.size()) return a;
    for (size_t start = xs.size() - ys.size() + 1; start-- > 0;) {
      bool match = true;
      for (size_t k = 0; k < ys.size() && match; ++k) match = xs[start + k] == ys[k];
      if (!match) continue;
      std::vector<Entry> rest;
      rest.reserve(xs.size() - ys.size());
      rest.insert(rest.end(), xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(start));
      rest.insert(rest.end(), xs.begin() + static_cast<std::ptrdiff_t>(start + ys.size()), xs.end());
      return MulticastDelegate(std::move(rest));
    }
    return a;
  }
  MulticastDelegate& operator+=(const MulticastDelegate& b) { return *this = *this + b; }
  MulticastDelegate& operator-=(const MulticastDelegate& b) { return *this = *this - b; }

  friend bool operator==(const MulticastDelegate& a, const MulticastDelegate& b) noexcept {
    if (a.list_ == b.list_) return true;
    if (!a.list_ || !b.list_) return false;
    return *a.list_ == *b.list_;
  }

 private:
  explicit MulticastDelegate(std::vector<Entry> entries) {
    if (!entries.empty()) list_ = std::make_shared<const std::vector<Entry>>(std::move(entries));
  }

  std::shared_ptr<const std::vector<Entry>> list_;
};

}  // namespace eng
