#pragma once
// A random value of an enum type, and tests on flag values of any enum type.
#include <cstdint>
#include <type_traits>

#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"
#include "engine/meta/TypeOf.h"

namespace vexa::EnumExtension {

namespace detail {
// Sign-extended, so a negative flag value keeps all its bits.
template <typename E>
requires std::is_enum_v<E>
[[nodiscard]] constexpr uint64_t Bits(E value) {
  return static_cast<uint64_t>(static_cast<std::underlying_type_t<E>>(value));
}
}  // namespace detail

// One of the values T declares (its enum description's list, as the runtime orders it), drawn
// uniformly by index with the engine's shared source. T is described with ENG_ENUM.
template <typename T>
requires std::is_enum_v<T>
[[nodiscard]] T RandomEnum() {
  const auto values = eng::meta::TypeOf<T>().EnumEntries();
  const int32_t index = eng::Random::Shared().Range(0, static_cast<int32_t>(values.size()));
  if (index < 0 || index >= static_cast<int32_t>(values.size())) throw eng::IndexOutOfRange();
  return static_cast<T>(values[static_cast<size_t>(index)].value);
}

// True when `checkedState` has a bit set that `state` lacks (never for a checkedState of 0).
template <typename E>
requires std::is_enum_v<E>
[[nodiscard]] constexpr bool MatchesFlag(E state, E checkedState) {
  return (detail::Bits(checkedState) & ~detail::Bits(state)) != 0;
}

// True when the two share at least one set bit.
template <typename E>
requires std::is_enum_v<E>
[[nodiscard]] constexpr bool ContainsFlag(E state, E checkedState) {
  return (detail::Bits(state) & detail::Bits(checkedState)) != 0;
}

}  // namespace vexa::EnumExtension
