#pragma once
// eng::Ref<T>: the handle code holds to a world-owned object (or an interface of one).
// `if (ref)` is the existence test: false for a null handle and for a destroyed object.
// `->` and `*` through an absent handle throw eng::MissingReference.
// Two handles compare equal when they name the same live object, or when both are absent.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Exceptions.h"
#include "engine/scene/Object.h"

namespace eng {

namespace detail {
template <class T>
Object* AsObject(T* p) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return p;
  } else {
    return dynamic_cast<Object*>(p);
  }
}
[[noreturn]] void ThrowMissingReference();
}  // namespace detail

// Original → copy, filled by Instantiate; used to point copied handles at the copies.
class RefRemap {
 public:
  void Add(const Object* original, Object* copy) { map_[original] = copy; }
  [[nodiscard]] Object* Find(const Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
  }
  [[nodiscard]] size_t size() const { return map_.size(); }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

template <class T>
class Ref {
 public:
  using element_type = T;

  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit, as a null pointer
  Ref(T* p) : ptr_(p) {   // NOLINT: implicit from a live object
    if (p) {
      Object* o = detail::AsObject(p);
      if (o)
        slot_ = o->slot();
      else
        ptr_ = nullptr;
    }
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : slot_(other.slot_), ptr_(other.ptr_) {}  // NOLINT: upcast

  [[nodiscard]] explicit operator bool() const { return slot_ && slot_->object != nullptr; }
  [[nodiscard]] T* operator->() const {
    T* p = get();
    if (!p) detail::ThrowMissingReference();
    return p;
  }
  [[nodiscard]] T& operator*() const { return *operator->(); }
  // The object, or nullptr when absent.
  [[nodiscard]] T* get() const {
    if (!*this) return nullptr;
    if (slot_->replaced) [[unlikely]]
      return Replacement();
    return ptr_;
  }
  void reset() {
    slot_.reset();
    ptr_ = nullptr;
  }

  // Checked downcast or cross-cast; absent when the object is not a U.
  template <class U>
  [[nodiscard]] Ref<U> As() const {
    T* p = get();
    if (!p) return {};
    if constexpr (std::is_convertible_v<T*, U*>) {
      return Ref<U>(static_cast<U*>(p));
    } else {
      return Ref<U>(dynamic_cast<U*>(p));
    }
  }

  // Points this handle at the copy of its object when the object was copied.
  void Remap(const RefRemap& remap) {
    T* p = get();
    if (!p) return;
    Object* copy = remap.Find(detail::AsObject(p));
    if (!copy) return;
    if constexpr (std::is_base_of_v<Object, T> && !std::is_same_v<Object, T>) {
      *this = Ref<T>(dynamic_cast<T*>(copy));
    } else if constexpr (std::is_same_v<Object, T>) {
      *this = Ref<T>(copy);
    } else {
      *this = Ref<T>(dynamic_cast<T*>(copy));
    }
  }

  template <class A, class B>
  friend bool operator==(const Ref<A>& a, const Ref<B>& b);
  template <class U>
  friend class Ref;

 private:
  // The object that took the original's place (same slot), as a T; null when it is none.
  T* Replacement() const {
    if constexpr (std::is_same_v<Object, T>) {
      return slot_->object;
    } else {
      return dynamic_cast<T*>(slot_->object);
    }
  }

  std::shared_ptr<detail::ObjectSlot> slot_;
  T* ptr_ = nullptr;
};

template <class A, class B>
[[nodiscard]] bool operator==(const Ref<A>& a, const Ref<B>& b) {
  A* pa = a.get();
  B* pb = b.get();
  if (!pa || !pb) return !pa && !pb;
  return detail::AsObject(pa) == detail::AsObject(pb);
}
template <class A>
[[nodiscard]] bool operator==(const Ref<A>& a, std::nullptr_t) {
  return !a;
}
template <class A, class B>
[[nodiscard]] bool operator==(const Ref<A>& a, B* b) {
  return a == Ref<B>(b);
}

}  // namespace eng
