#pragma once
#include "byteserializer/ByteSerializer.h"
#include "byteserializer/FloatFieldsBS.h"
#include "engine/math/Rect.h"

namespace vexa::RectBSExtension {

// Fields 1 to 4: x y width height.
inline constexpr detail::FloatMembers<eng::Rect, 4> Members{&eng::Rect::x, &eng::Rect::y, &eng::Rect::width,
                                                            &eng::Rect::height};

// Appends the value's fields to the shared buffer.
inline void ToBSArray(const eng::Rect& value) { detail::WriteFloatFields(value, Members); }

// Reads fields at the read position over value; absent fields keep their values.
[[nodiscard]] inline eng::Rect FromBSArray(eng::Rect value, ByteSerializer::Data data) {
  return detail::ReadFloatFields(value, data, Members);
}

}  // namespace vexa::RectBSExtension
