#pragma once
// Base of every attribute that a type or a member may carry in its reflection description.
//
// An attribute is a plain object (it may carry data: a rename's From and To, a define text);
// declare one by deriving from eng::meta::Attribute:
//   struct JsonRenameAttribute : eng::meta::Attribute { std::string From, To; ... };
// Look-ups match the attribute class and classes derived from it (GetAttribute<A>), or the
// exact class only (HasExactAttribute<A>).

#include <cstdint>
#include <span>
#include <typeinfo>

namespace eng::meta {

class Attribute {
 public:
  virtual ~Attribute() = default;
};

// Where an attribute may stand. An attribute class that declares
//   static constexpr AttributeTargets ValidOn = ...;
// is checked at compile time by the describer (a class attribute on a class, a field's on a
// field or property); one without it may stand anywhere.
enum class AttributeTargets : uint32_t {
  Class = 1,
  Struct = 2,
  Interface = 4,
  Method = 8,
  Field = 16,
  Property = 32,
  Types = Class | Struct | Interface,
  Members = Field | Property,
  All = 63,
};
[[nodiscard]] constexpr bool AllowsAny(AttributeTargets valid, AttributeTargets wanted) noexcept {
  return (static_cast<uint32_t>(valid) & static_cast<uint32_t>(wanted)) != 0;
}
template <class A>
[[nodiscard]] constexpr AttributeTargets TargetsOf() noexcept {
  if constexpr (requires { A::ValidOn; }) {
    return A::ValidOn;
  } else {
    return AttributeTargets::All;
  }
}

// Base of the attributes that change how an editor's inspector shows a field (masked
// passwords, sorting-layer pickers); nothing here draws an inspector.
class InspectorPropertyAttribute : public Attribute {};

// The first attribute of the list that is an A (or derived from A), or nullptr.
template <class A>
[[nodiscard]] const A* FindAttribute(std::span<const Attribute* const> attributes) noexcept {
  for (const Attribute* a : attributes)
    if (auto* p = dynamic_cast<const A*>(a)) return p;
  return nullptr;
}
// Whether the list holds the class A itself (not a class derived from it).
template <class A>
[[nodiscard]] bool HasExactAttribute(std::span<const Attribute* const> attributes) noexcept {
  for (const Attribute* a : attributes)
    if (typeid(*a) == typeid(A)) return true;
  return false;
}

}  // namespace eng::meta
