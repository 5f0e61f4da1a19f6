#pragma once
// How a component singleton finds or makes its instance. A class carries it as a static member
//   static constexpr vexa::VexaSingletonAttribute vexaSingleton{.DontDestroyOnLoad = true};
// and derived classes see it through ordinary name lookup, as an inherited class attribute.
namespace vexa {

struct VexaSingletonAttribute {
  bool DontCreateNew = false;          // only a copy already in a loaded scene serves
  bool DontDestroyOnLoad = false;      // keep the instance's scene object across scene loads
  bool LoadFromTemplate = false;       // create the instance from a resource template
  const char* TemplateName = nullptr;  // template path; none or empty: the class's simple name
};

namespace detail {
template <class T>
constexpr bool HasSingletonAttribute() {
  return requires { T::vexaSingleton; };
}
// T's attribute, or the defaults when T (and its bases) carry none.
template <class T>
constexpr VexaSingletonAttribute SingletonAttributeOf() {
  if constexpr (HasSingletonAttribute<T>()) {
    return T::vexaSingleton;
  } else {
    return VexaSingletonAttribute{};
  }
}
}  // namespace detail

}  // namespace vexa
