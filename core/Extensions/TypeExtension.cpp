/*
 * Answers shape questions about engine type descriptions and builds readable names for them. The
 * element getters apply the matching kind test and then read a generic argument by position, so a
 * type of another kind gives nullptr. The name builders and one ancestry test share a single
 * lookup of a type's generic definition, which also covers nullables of value types. Generic names
 * are built by recursion through the arguments, and nothing is kept between calls.
 */
#include "core/Extensions/TypeExtension.h"

#include <algorithm>

#include "engine/meta/Kind.h"

namespace vexa::TypeExtension {

namespace {

using eng::meta::Kind;

// An index past the last argument gives nullptr instead of an out-of-range read.
const TypeInfo* GenericArgument(const TypeInfo& type, size_t i) {
  const auto args = type.GenericArguments();
  return i < args.size() ? args[i] : nullptr;
}

// Cuts at the last backtick only: "Dictionary`2" becomes "Dictionary", and "Outer`1+Inner`2"
// becomes "Outer`1+Inner".
std::string WithoutArity(const std::string& name) {
  const auto tick = name.rfind('`');
  return tick == std::string::npos ? name : name.substr(0, tick);
}

// The generic definition of t, or nullptr. A nullable of a value type is Nullable`1 of it,
// though the registry names it without listing it as generic.
const eng::meta::GenericDefinition* DefinitionOf(const TypeInfo& t) {
  if (t.IsGeneric()) return t.GenericDef();
  if (t.kind() == Kind::Nullable && t.ElementType()->IsValueType())
    return &eng::meta::Generic("System.Nullable`1");
  return nullptr;
}

template <typename NameOf>
std::string GenericName(const std::string& definitionName, const TypeInfo& t, NameOf&& nameOf) {
  std::string result = WithoutArity(definitionName);
  result += '<';
  if (t.IsGeneric()) {
    bool first = true;
    for (const TypeInfo* argument : t.GenericArguments()) {
      if (!first) result += ", ";
      first = false;
      result += nameOf(*argument);
    }
  } else {
    // Both callers come here only after DefinitionOf found a definition, so a non-generic t is a
    // nullable value type: its element type stands in for the argument, as in
    // "System.Nullable<System.Int32>".
    result += nameOf(*t.ElementType());
  }
  result += '>';
  return result;
}

}  // namespace

bool IsList(const TypeInfo& type) { return type.IsListOrArray(); }

const TypeInfo* GetListElementType(const TypeInfo& type) {
  // Tested before IsList, which is true for arrays too and would send them to the generic
  // arguments.
  if (type.kind() == Kind::Array) return type.ElementType();
  return IsList(type) ? GenericArgument(type, 0) : nullptr;
}

bool IsHashSet(const TypeInfo& type) { return type.kind() == Kind::HashSet; }
const TypeInfo* GetHashSetElementType(const TypeInfo& type) {
  return IsHashSet(type) ? GenericArgument(type, 0) : nullptr;
}

bool IsDictionary(const TypeInfo& type) { return type.kind() == Kind::Dictionary; }
const TypeInfo* GetDictionaryKeyElementType(const TypeInfo& type) {
  return IsDictionary(type) ? GenericArgument(type, 0) : nullptr;
}
const TypeInfo* GetDictionaryValueElementType(const TypeInfo& type) {
  return IsDictionary(type) ? GenericArgument(type, 1) : nullptr;
}

bool IsSubclassOfRawGeneric(const TypeInfo& toCheck, const eng::meta::GenericDefinition& generic) {
  for (const TypeInfo* t = &toCheck; t != nullptr; t = t->Base()) {
    // Definitions are compared by address, so an equal copy of `generic` would not match.
    if (DefinitionOf(*t) == &generic) return true;
  }
  return false;
}

bool IsSubclassOfRawGeneric(const TypeInfo& toCheck, const TypeInfo& generic) {
  for (const TypeInfo* t = &toCheck; t != nullptr; t = t->Base()) {
    if (t == &generic) return true;
  }
  return false;
}

std::string FullNameSafe(const TypeInfo& type) { return GetFullName(type); }
std::string NameSafe(const TypeInfo& type) { return GetName(type); }

std::string GetFullName(const TypeInfo& t) {
  if (const auto* definition = DefinitionOf(t)) {
    return GenericName(definition->fullName, t, [](const TypeInfo& a) { return GetFullName(a); });
  }
  // A copy, because the replacement below works in place.
  std::string name = t.FullName();
  std::replace(name.begin(), name.end(), '+', '.');
  return name;
}

std::string GetName(const TypeInfo& t) {
  if (const auto* definition = DefinitionOf(t)) {
    return GenericName(definition->name, t, [](const TypeInfo& a) { return GetName(a); });
  }
  const std::string& fullName = t.FullName();
  if (fullName.find('+') == std::string::npos) return t.Name();
  std::string name = fullName;
  std::replace(name.begin(), name.end(), '+', '.');
  return name;
}

}  // namespace vexa::TypeExtension
