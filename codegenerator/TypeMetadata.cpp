/*
 * Implements the type descriptions that the generators query. Get keeps one TypeMetadata per
 * TypeInfo address in a process-wide map, and the generic-argument accessors go through it, so
 * walking a nested type yields shared objects. The exact-type tests compare TypeInfo addresses
 * too, which relies on one TypeInfo existing per type.
 */
#include "codegenerator/TypeMetadata.h"

#include <map>
#include <memory>

#include "core/Extensions/TypeExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/meta/Box.h"

namespace vexa {

void DescribeType(eng::meta::Describer<VaryingVector3List>& d) { d.Name("Vexa.VaryingVector3List"); }
void DescribeType(eng::meta::Describer<VaryingVector2List>& d) { d.Name("Vexa.VaryingVector2List"); }
void DescribeType(eng::meta::Describer<VaryingIntList>& d) { d.Name("Vexa.VaryingIntList"); }
void DescribeType(eng::meta::Describer<VaryingUInt16List>& d) { d.Name("Vexa.VaryingUInt16List"); }

namespace {
std::map<const eng::meta::TypeInfo*, std::unique_ptr<TypeMetadata>>& Cache() {
  // The map owns the objects through unique_ptr, so references handed out by Get stay valid while
  // it grows.
  static std::map<const eng::meta::TypeInfo*, std::unique_ptr<TypeMetadata>> cache;
  return cache;
}

template <class T>
bool Is(const eng::meta::TypeInfo* type) {
  return type == &eng::meta::TypeOf<T>();
}

// Checks the index before reading, so asking a type with one argument for index 1 throws instead
// of reading past the end.
const eng::meta::TypeInfo& GenericArgument(const eng::meta::TypeInfo& type, size_t index) {
  const auto args = type.GenericArguments();
  if (index >= args.size()) throw eng::IndexOutOfRange("Index was outside the bounds of the array.");
  return *args[index];
}
}  // namespace

// An object built this way is not entered in the cache, so it is distinct from the one Get returns
// for the same type.
TypeMetadata::TypeMetadata() : type(&eng::meta::TypeOf<eng::Box>()) {}

TypeMetadata& TypeMetadata::Get(const eng::meta::TypeInfo& t) {
  // For an unknown type, operator[] inserts an empty slot that the next line fills.
  auto& slot = Cache()[&t];
  if (!slot) slot = std::make_unique<TypeMetadata>(t);
  return *slot;
}

std::string TypeMetadata::Name() const { return TypeExtension::NameSafe(*type); }
std::string TypeMetadata::FullName() const { return TypeExtension::FullNameSafe(*type); }

bool TypeMetadata::IsBoolean() const { return Is<bool>(type); }
bool TypeMetadata::IsByte() const { return Is<uint8_t>(type); }
bool TypeMetadata::IsInt32() const { return Is<int32_t>(type); }
bool TypeMetadata::IsUInt32() const { return Is<uint32_t>(type); }
bool TypeMetadata::IsInt64() const { return Is<int64_t>(type); }
bool TypeMetadata::IsUInt16() const { return Is<uint16_t>(type); }
bool TypeMetadata::IsUInt64() const { return Is<uint64_t>(type); }
bool TypeMetadata::IsString() const { return Is<std::string>(type); }
bool TypeMetadata::IsSingle() const { return Is<float>(type); }
bool TypeMetadata::IsVaryingVector3List() const { return Is<VaryingVector3List>(type); }
bool TypeMetadata::IsVaryingVector2List() const { return Is<VaryingVector2List>(type); }
bool TypeMetadata::IsVaryingIntList() const { return Is<VaryingIntList>(type); }
bool TypeMetadata::IsVaryingUInt16List() const { return Is<VaryingUInt16List>(type); }

// Each BufferedList<T> is a type of its own, so an address test cannot cover them all. The generic
// definition's name is compared instead, and it must stay equal to the name given in the header's
// DescribeType. A type without a generic definition gives false.
bool TypeMetadata::IsBufferedList() const {
  const eng::meta::GenericDefinition* def = type->GenericDef();
  return def && def->fullName == "Vexa.BufferedList`1";
}

TypeMetadata& TypeMetadata::GetFirstGenericArgument() const {
  if (IsArray()) return Get(*type->ElementType());
  return Get(GenericArgument(*type, 0));
}

TypeMetadata& TypeMetadata::GetSecondGenericArgument() const { return Get(GenericArgument(*type, 1)); }

std::vector<TypeMetadata*> TypeMetadata::GetGenericArguments() const {
  std::vector<TypeMetadata*> result;
  // The pointers refer to cached objects, so callers must not delete them.
  for (const eng::meta::TypeInfo* arg : type->GenericArguments()) result.push_back(&Get(*arg));
  return result;
}

}  // namespace vexa
