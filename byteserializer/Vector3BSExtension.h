#pragma once
#include "byteserializer/ByteSerializer.h"
#include "byteserializer/FloatFieldsBS.h"
#include "engine/math/Vector3.h"

namespace vexa::Vector3BSExtension {

// Fields 1 to 3: x y z.
inline constexpr detail::FloatMembers<eng::Vector3, 3> Members{&eng::Vector3::x, &eng::Vector3::y,
                                                               &eng::Vector3::z};

// Appends the value's fields to the shared buffer.
inline void ToBSArray(const eng::Vector3& value) { detail::WriteFloatFields(value, Members); }

// Reads fields at the read position over value; absent fields keep their values.
[[nodiscard]] inline eng::Vector3 FromBSArray(eng::Vector3 value, ByteSerializer::Data data) {
  return detail::ReadFloatFields(value, data, Members);
}

}  // namespace vexa::Vector3BSExtension
