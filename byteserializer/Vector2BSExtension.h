#pragma once
#include "byteserializer/ByteSerializer.h"
#include "byteserializer/FloatFieldsBS.h"
#include "engine/math/Vector2.h"

namespace vexa::Vector2BSExtension {

// Fields 1 to 2: x y.
inline constexpr detail::FloatMembers<eng::Vector2, 2> Members{&eng::Vector2::x, &eng::Vector2::y};

// Appends the value's fields to the shared buffer.
inline void ToBSArray(const eng::Vector2& value) { detail::WriteFloatFields(value, Members); }

// Reads fields at the read position over value; absent fields keep their values.
[[nodiscard]] inline eng::Vector2 FromBSArray(eng::Vector2 value, ByteSerializer::Data data) {
  return detail::ReadFloatFields(value, data, Members);
}

}  // namespace vexa::Vector2BSExtension
