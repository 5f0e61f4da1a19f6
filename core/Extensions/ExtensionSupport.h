#pragma once
// Small pieces shared by the collection helpers: checked element access with the runtime's
// error kinds (arrays report index-out-of-range, lists argument-out-of-range), the text of
// an element, and null tests that work for any element type.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/VexaLogger.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"
#include "engine/text/Format.h"

namespace vexa::detail {

template <typename C>
[[nodiscard]] int32_t Count32(const C& c) {
  return static_cast<int32_t>(c.size());
}

// Array element read: a bad index is the array's index-out-of-range error.
template <typename C>
decltype(auto) ArrayAt(C& array, int32_t i) {
  if (i < 0 || i >= Count32(array)) throw eng::IndexOutOfRange();
  return array[static_cast<size_t>(i)];
}

// List element read: a bad index is the list's argument-out-of-range error.
template <typename C>
decltype(auto) ListAt(C& list, int32_t i) {
  if (i < 0 || i >= Count32(list)) {
    throw eng::ArgumentOutOfRange(
        "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
  }
  return list[static_cast<size_t>(i)];
}

template <typename T>
struct IsStdFunction : std::false_type {};
template <typename R, typename... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

// Whether a callable argument is "absent": an empty std::function or a null function pointer.
// Lambdas and function objects are always present.
template <typename F>
[[nodiscard]] bool IsAbsentCallable(const F& f) {
  using D = std::decay_t<F>;
  if constexpr (IsStdFunction<D>::value || std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
    return !f;
  } else {
    return false;
  }
}

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The runtime's reference null test. Values of types that cannot be null are never null.
template <typename T>
[[nodiscard]] bool IsNull(const T& value) {
  if constexpr (IsOptional<T>::value) {
    return !value.has_value();
  } else if constexpr (requires { value == nullptr; }) {
    return value == nullptr;
  } else {
    return false;
  }
}

// The text form of one element: its own ToString, the log's text for integers, booleans and
// strings, floats and doubles in the current culture ("0,5" under "hu-HU"); an absent element
// is a null-reference error.
template <typename T>
[[nodiscard]] std::string ElementText(const T& value) {
  if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
    if (value == nullptr) throw eng::NullReference();
    return std::string(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return eng::text::ToString(value);
  } else if constexpr (std::is_same_v<T, std::string> || std::is_arithmetic_v<T>) {
    return LogText(value);
  } else if constexpr (IsOptional<T>::value) {
    if (!value) throw eng::NullReference();
    return ElementText(*value);
  } else if constexpr (requires {
                         value == nullptr;
                         *value;
                       }) {
    if (value == nullptr) throw eng::NullReference();
    return ElementText(*value);
  } else {
    return LogText(value);
  }
}

// Integer sums wrap around on overflow; other sums use the type's own addition.
template <typename R>
[[nodiscard]] R AddWrapping(R a, R b) {
  if constexpr (std::is_integral_v<R> && !std::is_same_v<R, bool>) {
    using U = std::make_unsigned_t<R>;
    return static_cast<R>(static_cast<U>(a) + static_cast<U>(b));
  } else {
    return a + b;
  }
}

// A comparer object (Compare(a, b)) or a comparison function, both giving a signed result.
template <typename C, typename T>
[[nodiscard]] int CompareWith(const C& comparer, const T& a, const T& b) {
  if constexpr (requires { comparer.Compare(a, b); }) {
    return static_cast<int>(comparer.Compare(a, b));
  } else {
    return static_cast<int>(comparer(a, b));
  }
}

// The weighted walk: r = draw(0, total), then the first i with r < weight(i), subtracting the
// weights passed. The weight is asked once to test and once to subtract. -1 when the walk
// ends without a pick (all weights 0, or a total that is not the real sum).
template <typename Sequence, typename Weight>
[[nodiscard]] int32_t WeightedWalk(const Sequence& array, Weight&& weight, int32_t total) {
  int32_t r = eng::Random::Shared().Range(0, total);
  for (int32_t i = 0; i < Count32(array); ++i) {
    const auto& element = array[static_cast<size_t>(i)];
    if (r < static_cast<int32_t>(weight(element))) return i;
    r -= static_cast<int32_t>(weight(element));
  }
  return -1;
}

}  // namespace vexa::detail
