#pragma once
#include "byteserializer/ByteSerializer.h"
#include "byteserializer/FloatFieldsBS.h"
#include "engine/math/Color.h"

namespace vexa::ColorBSExtension {

// Fields 1 to 4: r g b a.
inline constexpr detail::FloatMembers<eng::Color, 4> Members{&eng::Color::r, &eng::Color::g, &eng::Color::b,
                                                             &eng::Color::a};

// Appends the value's fields to the shared buffer.
inline void ToBSArray(const eng::Color& value) { detail::WriteFloatFields(value, Members); }

// Reads fields at the read position over value; absent fields keep their values.
[[nodiscard]] inline eng::Color FromBSArray(eng::Color value, ByteSerializer::Data data) {
  return detail::ReadFloatFields(value, data, Members);
}

}  // namespace vexa::ColorBSExtension
