#pragma once
// A cached description of a run-time type for the code generators: names, exact-type tests,
// kind tests and generic arguments. Get gives the same object for a type every time.
#include <cstdint>
#include <string>
#include <vector>

#include "core/BufferedList.h"
#include "core/VaryingList.h"
#include "engine/meta/Describer.h"
#include "engine/meta/TypeInfo.h"
#include "engine/meta/TypeOf.h"

namespace vexa {

// The reusable lists as the registry names them.
template <class T>
void DescribeType(eng::meta::Describer<BufferedList<T>>& d) {
  d.template GenericName<T>("Vexa.BufferedList`1");
}
void DescribeType(eng::meta::Describer<VaryingVector3List>& d);
void DescribeType(eng::meta::Describer<VaryingVector2List>& d);
void DescribeType(eng::meta::Describer<VaryingIntList>& d);
void DescribeType(eng::meta::Describer<VaryingUInt16List>& d);

class TypeMetadata {
 public:
  explicit TypeMetadata(const eng::meta::TypeInfo& t) : type(&t) {}
  // Describes System.Object.
  TypeMetadata();

  [[nodiscard]] static TypeMetadata& Get(const eng::meta::TypeInfo& t);
  template <class T>
  [[nodiscard]] static TypeMetadata& Get() {
    return Get(eng::meta::TypeOf<T>());
  }

  [[nodiscard]] const eng::meta::TypeInfo& AsType() const { return *type; }
  [[nodiscard]] std::string Name() const;
  [[nodiscard]] std::string FullName() const;
  [[nodiscard]] const std::string& Namespace() const { return type->Namespace(); }

  [[nodiscard]] bool IsBoolean() const;
  [[nodiscard]] bool IsByte() const;
  [[nodiscard]] bool IsInt32() const;
  [[nodiscard]] bool IsUInt32() const;
  [[nodiscard]] bool IsInt64() const;
  [[nodiscard]] bool IsUInt16() const;
  [[nodiscard]] bool IsUInt64() const;
  [[nodiscard]] bool IsString() const;
  [[nodiscard]] bool IsSingle() const;
  [[nodiscard]] bool IsVaryingVector3List() const;
  [[nodiscard]] bool IsVaryingVector2List() const;
  [[nodiscard]] bool IsVaryingIntList() const;
  [[nodiscard]] bool IsVaryingUInt16List() const;

  [[nodiscard]] bool IsPublic() const { return type->IsPublic(); }
  [[nodiscard]] bool IsSealed() const { return type->IsSealed(); }
  [[nodiscard]] bool IsGenericType() const { return type->IsGeneric(); }
  [[nodiscard]] bool IsClass() const { return type->IsClass(); }
  [[nodiscard]] bool IsPrimitive() const { return type->IsPrimitive(); }
  [[nodiscard]] bool IsValueType() const { return type->IsValueType(); }
  [[nodiscard]] bool IsEnum() const { return type->IsEnum(); }
  [[nodiscard]] bool IsArray() const { return type->kind() == eng::meta::Kind::Array; }

  [[nodiscard]] bool IsList() const { return type->kind() == eng::meta::Kind::List; }
  [[nodiscard]] bool IsHashset() const { return type->kind() == eng::meta::Kind::HashSet; }
  [[nodiscard]] bool IsBufferedList() const;
  [[nodiscard]] bool IsDictionary() const { return type->kind() == eng::meta::Kind::Dictionary; }

  // The element type of an array, else the first generic argument; IndexOutOfRange for a type
  // that is neither generic nor an array.
  [[nodiscard]] TypeMetadata& GetFirstGenericArgument() const;
  [[nodiscard]] TypeMetadata& GetSecondGenericArgument() const;
  [[nodiscard]] std::vector<TypeMetadata*> GetGenericArguments() const;

  const eng::meta::TypeInfo* const type;
};

// Reserved for the generators; no fields.
struct AttributeMetadata {};
struct ClassMetadata {};
struct FieldMetadata {};
struct MethodMetadata {};
struct ParameterMetadata {};
struct PropertyMetadata {};

}  // namespace vexa
