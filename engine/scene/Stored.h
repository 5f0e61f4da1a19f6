#pragma once
// Stored fields: the values a scene or template builder sets on a component, and the only
// fields an Instantiate copy takes from its original. List them once inside the class:
//
//   class Door final : public eng::Behaviour {
//    public:
//     float speed = 1.f;
//     eng::Ref<eng::Transform> hinge;
//     ENG_STORED(Door, speed, hinge)
//    private:
//     float opened = 0.f;  // runtime only: starts fresh in a copy
//   };
//
// Handles among the stored fields (also inside vectors, arrays, optionals, or records with a
// `void RemapRefs(const eng::RefRemap&)` member) are pointed at the copies when they refer
// into the copied subtree. A class deriving from a class that has stored fields uses
// ENG_STORED_DERIVED(Class, Base, ...) so the base's fields are copied too. The macro leaves
// the access at public. Components without it copy nothing but their construction (and their
// enabled flag); engine components with state of their own override CopyStoredFrom.
// The macros also name the fields (their identifiers) for scene files (engine/content).
#include <array>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/scene/Ref.h"

namespace eng {

template <class T>
void RemapRefs(T&, const RefRemap&) {}
template <class T>
requires requires(T& t, const RefRemap& m) { t.RemapRefs(m); }
void RemapRefs(T& value, const RefRemap& remap) { value.RemapRefs(remap); }
template <class T>
void RemapRefs(Ref<T>& ref, const RefRemap& remap) {
  ref.Remap(remap);
}
template <class T, class A>
void RemapRefs(std::vector<T, A>& values, const RefRemap& remap);
template <class T, size_t N>
void RemapRefs(std::array<T, N>& values, const RefRemap& remap);
template <class T>
void RemapRefs(std::optional<T>& value, const RefRemap& remap);

template <class T, class A>
void RemapRefs(std::vector<T, A>& values, const RefRemap& remap) {
  for (auto& v : values) RemapRefs(v, remap);
}
template <class T, size_t N>
void RemapRefs(std::array<T, N>& values, const RefRemap& remap) {
  for (auto& v : values) RemapRefs(v, remap);
}
template <class T>
void RemapRefs(std::optional<T>& value, const RefRemap& remap) {
  if (value) RemapRefs(*value, remap);
}

namespace detail {
template <class Tuple>
void RemapTuple(Tuple&& fields, const RefRemap& remap) {
  std::apply([&](auto&... f) { (::eng::RemapRefs(f, remap), ...); }, fields);
}
}  // namespace detail

}  // namespace eng

#define ENG_STORED_FIELDS_IMPL(Class, ...)                                    \
  using EngStoredSelf = Class;                                                \
  static constexpr std::string_view EngStoredNames() { return #__VA_ARGS__; } \
  auto EngStoredTie() { return std::tie(__VA_ARGS__); }                       \
  auto EngStoredTie() const { return std::tie(__VA_ARGS__); }

#define ENG_STORED(Class, ...)                                            \
 public:                                                                  \
  ENG_STORED_FIELDS_IMPL(Class, __VA_ARGS__)                              \
  using EngStoredBase = void;                                             \
  void CopyStoredFrom(const ::eng::Component& engSource) override {       \
    EngStoredTie() = static_cast<const Class&>(engSource).EngStoredTie(); \
  }                                                                       \
  void RemapStoredRefs(const ::eng::RefRemap& engRemap) override {        \
    ::eng::detail::RemapTuple(EngStoredTie(), engRemap);                  \
  }

#define ENG_STORED_DERIVED(Class, Base, ...)                              \
 public:                                                                  \
  ENG_STORED_FIELDS_IMPL(Class, __VA_ARGS__)                              \
  using EngStoredBase = Base;                                             \
  void CopyStoredFrom(const ::eng::Component& engSource) override {       \
    Base::CopyStoredFrom(engSource);                                      \
    EngStoredTie() = static_cast<const Class&>(engSource).EngStoredTie(); \
  }                                                                       \
  void RemapStoredRefs(const ::eng::RefRemap& engRemap) override {        \
    Base::RemapStoredRefs(engRemap);                                      \
    ::eng::detail::RemapTuple(EngStoredTie(), engRemap);                  \
  }
