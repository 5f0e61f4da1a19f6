#pragma once
#include "byteserializer/ByteSerializer.h"
#include "byteserializer/Vector3BSExtension.h"
#include "engine/math/Bounds.h"

namespace vexa::BoundsBSExtension {

// Field 1 the centre, field 2 the extents, each a nested 3D vector; both always written, so the
// all-zero box is 0A 00 12 00.
inline void ToBSArray(const eng::Bounds& value) {
  ByteSerializer::WriteToken(1, 2, (1 << 3) | 2);
  int at = ByteSerializer::GetOffset();
  Vector3BSExtension::ToBSArray(value.center);
  ByteSerializer::EndOffset(at);
  ByteSerializer::WriteToken(2, 2, (2 << 3) | 2);
  at = ByteSerializer::GetOffset();
  Vector3BSExtension::ToBSArray(value.extents);
  ByteSerializer::EndOffset(at);
}

// A centre or extents field replaces the whole vector (read from zero); absent ones keep theirs.
[[nodiscard]] inline eng::Bounds FromBSArray(eng::Bounds value, ByteSerializer::Data data) {
  for (int field; (field = ByteSerializer::ReadToken(data)) > 0;) {
    if (field == 1 || field == 2) {
      const MemoryOffset token = ByteSerializer::ReadStartSubItem(data);
      const eng::Vector3 read = Vector3BSExtension::FromBSArray(eng::Vector3(), data);
      ByteSerializer::ReadEndSubItem(token);
      (field == 1 ? value.center : value.extents) = read;
    } else {
      ByteSerializer::ReadSkip(data);
    }
  }
  return value;
}

}  // namespace vexa::BoundsBSExtension
