#pragma once
// The bit operations of IntExtension on a 64-bit integer (bit index taken & 63).
#include <cstdint>

namespace vexa::LongExtension {

[[nodiscard]] constexpr int64_t AddBit(int64_t flags, int32_t bitIndex) noexcept {
  return static_cast<int64_t>(static_cast<uint64_t>(flags) | (uint64_t{1} << (bitIndex & 63)));
}
[[nodiscard]] constexpr int64_t RemoveBit(int64_t flags, int32_t bitIndex) noexcept {
  return static_cast<int64_t>(static_cast<uint64_t>(flags) & ~(uint64_t{1} << (bitIndex & 63)));
}
[[nodiscard]] constexpr bool HasBit(int64_t flags, int32_t bitIndex) noexcept {
  return (static_cast<uint64_t>(flags) & (uint64_t{1} << (bitIndex & 63))) != 0;
}

// As IntExtension::RandomBit with a draw in 0..63 and a walk over bits 0..63; -1 for 0.
[[nodiscard]] int32_t RandomBit(int64_t bits);

}  // namespace vexa::LongExtension
