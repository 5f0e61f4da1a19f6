#pragma once
// Base of every attribute that a type or a member may carry in its reflection description.
//
// An attribute is a plain object (it may carry data: a rename's From and To, a define text);
// declare one by deriving from eng::meta::Attribute:
//   struct JsonRenameAttribute : eng::meta::Attribute { std::string From, To; ... };
// Look-ups match the attribute class and classes derived from it (GetAttribute<A>), or the
// exact class only (HasExactAttribute<A>).

#include <span>
#include <typeinfo>

namespace eng::meta {

class Attribute {
 public:
  virtual ~Attribute() = default;
};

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
