#pragma once
// eng::Box: one value of any described type together with its TypeInfo, or none.
//
// For the untyped interfaces of the original runtime (`object` parameters and fields:
// option dictionaries, log format arguments). Typed code passes (void*, const TypeInfo&)
// or real C++ types instead. A Box owns a copy of its value; copying a Box copies the value.
//
//   eng::Box b = 5;                 // an Int32
//   eng::Box s = "text";            // a String (std::string)
//   b.Is<int32_t>();                // true: the exact type only
//   b.As<int32_t>() += 1;           // the unboxing cast: InvalidCast for another type,
//                                   // NullReference for none
//   if (auto* p = s.TryAs<std::string>()) ...
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/meta/TypeInfo.h"

namespace eng::meta {
template <class T>
const TypeInfo& TypeOf();
}

namespace eng {

class Box {
 public:
  Box() noexcept = default;
  Box(std::nullptr_t) noexcept {}                    // NOLINT: none converts implicitly, as null does
  Box(const char* text) : Box(std::string(text)) {}  // NOLINT
  template <class T>
  requires(!std::is_same_v<std::remove_cvref_t<T>, Box> && !std::is_same_v<std::decay_t<T>, const char*> &&
           !std::is_same_v<std::decay_t<T>, char*> && !std::is_same_v<std::remove_cvref_t<T>, std::nullptr_t>)
      Box(T&& value) {  // NOLINT: boxing is implicit, as in the original runtime
    using V = std::remove_cvref_t<T>;
    type_ = &meta::TypeOf<V>();
    void* at = Allocate();
    try {
      ::new (at) V(std::forward<T>(value));
    } catch (...) {
      Abandon();
      throw;
    }
  }
  Box(const Box& other);
  Box(Box&& other) noexcept;
  Box& operator=(const Box& other);
  Box& operator=(Box&& other) noexcept;
  ~Box() { Release(); }

  // A default-constructed value of `type` (NotSupported without a parameterless constructor).
  [[nodiscard]] static Box New(const meta::TypeInfo& type);
  // A copy of the live value at `value`, of exactly `type`.
  [[nodiscard]] static Box Copy(const void* value, const meta::TypeInfo& type);

  [[nodiscard]] bool HasValue() const noexcept { return type_ != nullptr; }
  [[nodiscard]] explicit operator bool() const noexcept { return type_ != nullptr; }
  // The boxed value's type; nullptr for none.
  [[nodiscard]] const meta::TypeInfo* Type() const noexcept { return type_; }
  [[nodiscard]] void* Data() noexcept { return data_; }
  [[nodiscard]] const void* Data() const noexcept { return data_; }
  [[nodiscard]] meta::ObjectRef Ref() noexcept { return {data_, type_}; }

  template <class T>
  [[nodiscard]] bool Is() const noexcept {
    return type_ != nullptr && type_ == &meta::TypeOf<T>();
  }
  template <class T>
  [[nodiscard]] T* TryAs() noexcept {
    return Is<T>() ? static_cast<T*>(data_) : nullptr;
  }
  template <class T>
  [[nodiscard]] const T* TryAs() const noexcept {
    return Is<T>() ? static_cast<const T*>(data_) : nullptr;
  }
  template <class T>
  [[nodiscard]] T& As() {
    if (type_ == nullptr) throw NullReference();
    if (!Is<T>()) throw InvalidCast();
    return *static_cast<T*>(data_);
  }
  template <class T>
  [[nodiscard]] const T& As() const {
    return const_cast<Box*>(this)->As<T>();
  }

 private:
  static constexpr size_t kInline = 16;
  [[nodiscard]] bool FitsInline() const noexcept {
    return type_->IsTriviallyCopyable() && type_->Size() <= kInline &&
           type_->Align() <= alignof(std::max_align_t);
  }
  void* Allocate();  // storage for type_'s value
  void Release() noexcept;
  void Abandon() noexcept;  // frees the storage of a value that was never constructed

  const meta::TypeInfo* type_ = nullptr;
  void* data_ = nullptr;  // inline_ or a heap block
  alignas(std::max_align_t) unsigned char inline_[kInline];
};

}  // namespace eng

#include "engine/meta/TypeOf.h"
