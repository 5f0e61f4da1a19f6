#pragma once
#include "byteserializer/ByteSerializer.h"
#include "byteserializer/FloatFieldsBS.h"
#include "engine/math/Matrix4x4.h"

namespace vexa::Matrix4x4BSExtension {

// Fields 1 to 16, column after column (element m<row><column>).
using M = eng::Matrix4x4;
inline constexpr detail::FloatMembers<M, 16> Members{&M::m00, &M::m10, &M::m20, &M::m30, &M::m01, &M::m11,
                                                     &M::m21, &M::m31, &M::m02, &M::m12, &M::m22, &M::m32,
                                                     &M::m03, &M::m13, &M::m23, &M::m33};

// Appends the value's fields to the shared buffer.
inline void ToBSArray(const eng::Matrix4x4& value) { detail::WriteFloatFields(value, Members); }

// Reads fields at the read position over value; absent fields keep their values.
[[nodiscard]] inline eng::Matrix4x4 FromBSArray(eng::Matrix4x4 value, ByteSerializer::Data data) {
  return detail::ReadFloatFields(value, data, Members);
}

}  // namespace vexa::Matrix4x4BSExtension
