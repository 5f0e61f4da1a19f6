/*
 * Lets a header name the reflection types without their definitions; the fixed underlying types
 * make the enums complete enough to pass by value.
 */
#pragma once
// Forward declarations of the reflection types.
#include <cstdint>

namespace eng {
class Box;
}
namespace eng::meta {
class Attribute;
class Member;
class TypeInfo;
struct ObjectRef;
struct GenericDefinition;
struct EnumEntry;
struct Conversion;
enum class Kind : uint8_t;
enum class EngineValue : uint8_t;
enum class MemberFlags : uint32_t;
template <class T>
class Describer;
template <class T>
const TypeInfo& TypeOf();
}  // namespace eng::meta
