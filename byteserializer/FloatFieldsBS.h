#pragma once
// The layout shared by the float-member value types: member i (from 1) is field i, wire type 5,
// written only when it is not 0.0 (so -0.0 is skipped and NaN is written); reading takes any
// wire type for a known field and skips the rest.
#include <array>
#include <cstddef>

#include "byteserializer/ByteSerializer.h"

namespace vexa::detail {

template <typename T, std::size_t N>
using FloatMembers = std::array<float T::*, N>;

template <typename T, std::size_t N>
void WriteFloatFields(const T& value, const FloatMembers<T, N>& members) {
  for (std::size_t i = 0; i < N; ++i) {
    const float member = value.*members[i];
    if (member != 0.0f) {
      const int field = static_cast<int>(i) + 1;
      ByteSerializer::WriteToken(field, 5, (field << 3) | 5);
      ByteSerializer::WriteFloat(member);
    }
  }
}

template <typename T, std::size_t N>
T ReadFloatFields(T value, ByteSerializer::Data data, const FloatMembers<T, N>& members) {
  for (int field; (field = ByteSerializer::ReadToken(data)) > 0;) {
    if (field <= static_cast<int>(N)) {
      value.*members[static_cast<std::size_t>(field - 1)] = ByteSerializer::ReadFloat(data);
    } else {
      ByteSerializer::ReadSkip(data);
    }
  }
  return value;
}

}  // namespace vexa::detail
