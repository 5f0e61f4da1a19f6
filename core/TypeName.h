#pragma once
// A C++ class's simple name (no namespace, no enclosing class), as object names use it.
#include <string>
#include <typeinfo>

namespace vexa::detail {

std::string SimpleTypeName(const std::type_info& type);

template <class T>
const std::string& SimpleTypeNameOf() {
  static const std::string name = SimpleTypeName(typeid(T));
  return name;
}

}  // namespace vexa::detail
