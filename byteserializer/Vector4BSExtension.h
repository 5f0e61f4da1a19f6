#pragma once
#include "byteserializer/ByteSerializer.h"
#include "byteserializer/FloatFieldsBS.h"
#include "engine/math/Vector4.h"

namespace vexa::Vector4BSExtension {

// Fields 1 to 4: x y z w.
inline constexpr detail::FloatMembers<eng::Vector4, 4> Members{&eng::Vector4::x, &eng::Vector4::y,
                                                               &eng::Vector4::z, &eng::Vector4::w};

// Appends the value's fields to the shared buffer.
inline void ToBSArray(const eng::Vector4& value) { detail::WriteFloatFields(value, Members); }

// Reads fields at the read position over value; absent fields keep their values.
[[nodiscard]] inline eng::Vector4 FromBSArray(eng::Vector4 value, ByteSerializer::Data data) {
  return detail::ReadFloatFields(value, data, Members);
}

}  // namespace vexa::Vector4BSExtension
