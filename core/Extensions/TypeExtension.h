#pragma once
// Questions about the engine's type descriptions: list, set and dictionary tests, element types,
// generic ancestry, readable generic names and attribute presence.
#include <string>

#include "engine/meta/Member.h"
#include "engine/meta/TypeInfo.h"

namespace vexa::TypeExtension {

using eng::meta::TypeInfo;

// A list or an array.
[[nodiscard]] bool IsList(const TypeInfo& type);
// The first generic argument of a list; an array, which has none, gives its element type.
// nullptr when the type is no list.
[[nodiscard]] const TypeInfo* GetListElementType(const TypeInfo& type);
[[nodiscard]] bool IsHashSet(const TypeInfo& type);
[[nodiscard]] const TypeInfo* GetHashSetElementType(const TypeInfo& type);
[[nodiscard]] bool IsDictionary(const TypeInfo& type);
[[nodiscard]] const TypeInfo* GetDictionaryKeyElementType(const TypeInfo& type);
[[nodiscard]] const TypeInfo* GetDictionaryValueElementType(const TypeInfo& type);

// Whether toCheck or one of its described bases is `generic` or an instance of that generic
// definition.
[[nodiscard]] bool IsSubclassOfRawGeneric(const TypeInfo& toCheck,
                                          const eng::meta::GenericDefinition& generic);
[[nodiscard]] bool IsSubclassOfRawGeneric(const TypeInfo& toCheck, const TypeInfo& generic);

[[nodiscard]] std::string FullNameSafe(const TypeInfo& type);
[[nodiscard]] std::string NameSafe(const TypeInfo& type);

// The full name with '+' (nesting) as '.'; a generic type as its definition's full name without
// the arity, then "<", the arguments' full names joined by ", ", and ">" ('+' kept on that path):
// "System.Collections.Generic.Dictionary<System.String, System.Collections.Generic.List<System.Int32>>".
[[nodiscard]] std::string GetFullName(const TypeInfo& t);
// A nested type by its full name with '.', any other by its short name; a generic type as its
// short name without the arity and "<", the arguments' names, ">": "Dictionary<String, Int32>".
[[nodiscard]] std::string GetName(const TypeInfo& t);

// The member carries at least one attribute that is an A (or derived from A). Member attributes
// are not inherited, so `inherit` changes nothing.
template <class A>
[[nodiscard]] bool HasCustomAttribute(const eng::meta::Member& info, bool inherit = true) {
  (void)inherit;
  return info.HasAttribute<A>();
}
// The same for a type; its bases' attributes count.
template <class A>
[[nodiscard]] bool HasCustomAttribute(const TypeInfo& info) {
  return info.HasAttribute<A>();
}

}  // namespace vexa::TypeExtension
