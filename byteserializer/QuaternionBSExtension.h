#pragma once
#include "byteserializer/ByteSerializer.h"
#include "byteserializer/FloatFieldsBS.h"
#include "engine/math/Quaternion.h"

namespace vexa::QuaternionBSExtension {

// Fields 1 to 4: x y z w.
inline constexpr detail::FloatMembers<eng::Quaternion, 4> Members{&eng::Quaternion::x, &eng::Quaternion::y,
                                                                  &eng::Quaternion::z, &eng::Quaternion::w};

// Appends the value's fields to the shared buffer.
inline void ToBSArray(const eng::Quaternion& value) { detail::WriteFloatFields(value, Members); }

// Reads fields at the read position over value; absent fields keep their values.
[[nodiscard]] inline eng::Quaternion FromBSArray(eng::Quaternion value, ByteSerializer::Data data) {
  return detail::ReadFloatFields(value, data, Members);
}

}  // namespace vexa::QuaternionBSExtension
