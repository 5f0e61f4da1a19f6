#pragma once

namespace vexa {

// Fills the byte serializer's registry with the handlers of the engine value types. The start-up
// table calls it once per process before the first scene loads (start-up marker: load type 1,
// Order -10000). The types get their keys in this order: bounds 0, colour 1, 4x4 matrix 2,
// quaternion 3, rectangle 4, 2D vector 5, 3D vector 6, 4D vector 7. Calling it again appends a
// second set that look-ups never reach.
struct ByteSerializerRegistration2 {
  static void _RegisterAsSerializer();
};

}  // namespace vexa
