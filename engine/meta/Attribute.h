#pragma once
// Base of every attribute that a type or a member may carry in its reflection description.
//
// An attribute is a plain object (it may carry data: a rename's From and To, a define text);
// declare one by deriving from eng::meta::Attribute:
//   struct JsonRenameAttribute : eng::meta::Attribute { std::string From, To; ... };
// Look-ups match the attribute class and classes derived from it (GetAttribute<A>), or the
// exact class only (HasExactAttribute<A>).

namespace eng::meta {

class Attribute {
 public:
  virtual ~Attribute() = default;
};

}  // namespace eng::meta
