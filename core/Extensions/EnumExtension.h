#pragma once
// Tests on flag values of any enum type.
#include <cstdint>
#include <type_traits>

namespace vexa::EnumExtension {

namespace detail {
// Sign-extended, so a negative flag value keeps all its bits.
template <typename E>
  requires std::is_enum_v<E>
[[nodiscard]] constexpr uint64_t Bits(E value) {
  return static_cast<uint64_t>(static_cast<std::underlying_type_t<E>>(value));
}
}  // namespace detail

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
