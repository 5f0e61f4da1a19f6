/*
 * Connects eight engine value types to the byte serializer through type-erased function pointers.
 * For each type, a template instantiation wraps the extension's write and read functions behind
 * void pointers, and the registration call hands both wrappers to the serializer under the type's
 * runtime identity. The wrappers hold no state.
 */
#include "byteserializer/ByteSerializerRegistration2.h"

#include "byteserializer/BoundsBSExtension.h"
#include "byteserializer/ByteSerializer.h"
#include "byteserializer/ColorBSExtension.h"
#include "byteserializer/Matrix4x4BSExtension.h"
#include "byteserializer/QuaternionBSExtension.h"
#include "byteserializer/RectBSExtension.h"
#include "byteserializer/Vector2BSExtension.h"
#include "byteserializer/Vector3BSExtension.h"
#include "byteserializer/Vector4BSExtension.h"
#include "engine/meta/TypeOf.h"

namespace vexa {

namespace {

// The handlers: stateless, one pair per type, over the type's extension functions.
template <class T, void (*Write)(const T&), T (*Read)(T, ByteSerializer::Data)>
struct Handlers {
  // The cast is unchecked, so value must point to a live T, the type this pair was registered
  // under.
  static void Serialize(const void* value) { Write(*static_cast<const T*>(value)); }
  static void Deserialize(void* value, ByteSerializer::Data data) {
    T& target = *static_cast<T*>(value);
    // The current value goes in because Read overwrites just the fields present: a Vector3 of (1,
    // 2, 3) read from data with only field 2 = 5 becomes (1, 5, 3).
    target = Read(target, data);
  }
  static void Register() {
    ByteSerializer::RegisterSerializer(eng::meta::TypeOf<T>(), &Serialize, &Deserialize);
  }
};

}  // namespace

void ByteSerializerRegistration2::_RegisterAsSerializer() {
  // Keys follow call order, so append new types at the end: one inserted before the quaternion
  // would move it from key 3 to 4 and shift those after it.
  Handlers<eng::Bounds, BoundsBSExtension::ToBSArray, BoundsBSExtension::FromBSArray>::Register();
  Handlers<eng::Color, ColorBSExtension::ToBSArray, ColorBSExtension::FromBSArray>::Register();
  Handlers<eng::Matrix4x4, Matrix4x4BSExtension::ToBSArray, Matrix4x4BSExtension::FromBSArray>::Register();
  Handlers<eng::Quaternion, QuaternionBSExtension::ToBSArray, QuaternionBSExtension::FromBSArray>::Register();
  Handlers<eng::Rect, RectBSExtension::ToBSArray, RectBSExtension::FromBSArray>::Register();
  Handlers<eng::Vector2, Vector2BSExtension::ToBSArray, Vector2BSExtension::FromBSArray>::Register();
  Handlers<eng::Vector3, Vector3BSExtension::ToBSArray, Vector3BSExtension::FromBSArray>::Register();
  Handlers<eng::Vector4, Vector4BSExtension::ToBSArray, Vector4BSExtension::FromBSArray>::Register();
}

}  // namespace vexa
