#pragma once
// The component types that scene and template files may name, by registered type name, with
// the description of their stored fields (see engine/scene/Stored.h): the fields a copy takes
// from its original are the fields a file sets, by their identifiers. A world's registry is
// filled by explicit registration functions (RegisterEngineComponentTypes, then one per
// folder that has components), called by app/ and by tests before anything loads.
//
//   eng::ComponentTypes::Of(world).Register<game::HotColdZoneController>("HotColdZoneController");
//
// Every stored field's type must be describable by eng::meta (numbers, texts, enums described
// with ENG_ENUM, engine value types, lists, optionals, records with DescribeType, and handles:
// include engine/content/HandleType.h).
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/HandleType.h"
#include "engine/meta/TypeOf.h"
#include "engine/scene/SceneObject.h"

namespace eng {

// One stored field: its name in files, its described type, and where it lives in a component.
struct StoredFieldInfo {
  std::string name;
  const meta::TypeInfo* type = nullptr;
  void* (*address)(Component&) = nullptr;
};

struct ComponentType {
  std::string name;
  std::type_index cppType = std::type_index(typeid(void));
  // Adds a default-constructed component to the object (AddComponent<T>).
  Component* (*add)(SceneObject&) = nullptr;
  // A new T owned by the caller, outside any world (for type tests).
  Component* (*make)() = nullptr;
  // Base class fields first, then the class's own, in the order the class lists them.
  std::vector<StoredFieldInfo> fields;
  // The transform kind the class requires (directly or through the components it requires),
  // which adding it turns the object's transform into; void and nullptr when none.
  std::type_index transformKind = std::type_index(typeid(void));
  Transform* (*makeTransform)() = nullptr;

  [[nodiscard]] const StoredFieldInfo* FindField(std::string_view fieldName) const;
};

namespace detail {

// Splits "a, b,c" (what #__VA_ARGS__ gives) into trimmed identifiers.
std::vector<std::string> SplitStoredNames(std::string_view names);

template <class T>
concept HasStoredFields = requires {
  typename T::EngStoredSelf;
  typename T::EngStoredBase;
};

template <class T, class S, size_t I>
void* StoredFieldAt(Component& c) {
  return static_cast<void*>(&std::get<I>(static_cast<T&>(c).S::EngStoredTie()));
}

template <class T, class S, size_t... I>
void AppendOwnStoredFields(std::vector<StoredFieldInfo>& out, std::index_sequence<I...>) {
  using Tie = decltype(std::declval<S&>().EngStoredTie());
  const std::vector<std::string> names = SplitStoredNames(S::EngStoredNames());
  (out.push_back({names.at(I), &meta::TypeOf<std::remove_cvref_t<std::tuple_element_t<I, Tie>>>(),
                  &StoredFieldAt<T, S, I>}),
   ...);
}

// The fields of class S (an ancestor of T, or T) that a copy of a T takes.
template <class T, class S>
void AppendStoredFields(std::vector<StoredFieldInfo>& out) {
  if constexpr (HasStoredFields<S>) {
    using Self = typename S::EngStoredSelf;
    if constexpr (!std::is_same_v<Self, S>) {
      AppendStoredFields<T, Self>(out);  // S lists none of its own: its nearest ancestor's count
    } else {
      using Base = typename S::EngStoredBase;
      if constexpr (!std::is_void_v<Base>) AppendStoredFields<T, Base>(out);
      using Tie = decltype(std::declval<S&>().EngStoredTie());
      AppendOwnStoredFields<T, S>(out, std::make_index_sequence<std::tuple_size_v<Tie>>{});
    }
  }
}

// The transform kind among T's required components, followed through the components they
// require in turn; void when there is none.
template <class T>
struct RequiredTransformKind;
template <class L>
struct TransformKindInList {
  using type = void;
};
template <class U, class... Rest>
struct TransformKindInList<Requires<U, Rest...>> {
  using first = std::conditional_t<
      IsRequiresList<U>::value, TransformKindInList<U>,
      std::conditional_t<std::is_base_of_v<Transform, U>, std::type_identity<U>, RequiredTransformKind<U>>>;
  using type = std::conditional_t<!std::is_void_v<typename first::type>, typename first::type,
                                  typename TransformKindInList<Requires<Rest...>>::type>;
};
template <class T>
struct RequiredTransformKind {
  using type = typename TransformKindInList<typename RequiredOf<T>::type>::type;
};

}  // namespace detail

class ComponentTypes {
 public:
  ComponentTypes();
  ~ComponentTypes();
  ComponentTypes(const ComponentTypes&) = delete;
  ComponentTypes& operator=(const ComponentTypes&) = delete;

  // The registry of a world (made on first use).
  [[nodiscard]] static ComponentTypes& Of(World& world);

  // Registers T under `name`. Registering the same type under the same name again does
  // nothing; a name or a type already taken by another registration raises ArgumentError.
  template <class T>
  void Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>,
                  "Register<T>: a component class other than Transform");
    static_assert(std::is_default_constructible_v<T>, "Register<T>: a default-constructible component");
    ComponentType t;
    t.name = std::move(name);
    t.cppType = std::type_index(typeid(T));
    t.add = [](SceneObject& o) -> Component* { return o.AddComponent<T>().get(); };
    t.make = []() -> Component* { return new T(); };
    using Kind = typename detail::RequiredTransformKind<T>::type;
    if constexpr (!std::is_void_v<Kind>) {
      t.transformKind = std::type_index(typeid(Kind));
      t.makeTransform = []() -> Transform* { return new Kind(); };
    }
    detail::AppendStoredFields<T, T>(t.fields);
    Add(std::move(t));
  }

  [[nodiscard]] const ComponentType* Find(std::string_view name) const;
  // The registration of the component's exact class, or nullptr.
  [[nodiscard]] const ComponentType* Find(const Component& component) const;
  [[nodiscard]] const std::deque<ComponentType>& all() const { return types_; }
  // The registered name of a class, or its C++ name when unregistered (for messages).
  [[nodiscard]] std::string NameOf(const std::type_info& type) const;

  // One default-constructed instance per type, outside any world: what a file that leaves a
  // field out gets, and what handle type tests look at.
  [[nodiscard]] const Component& Prototype(const ComponentType& type);
  [[nodiscard]] const Transform& TransformPrototype();
  // An instance of the transform kind the type requires, or nullptr when it requires none.
  [[nodiscard]] const Transform* RequiredTransformPrototype(const ComponentType& type);

 private:
  void Add(ComponentType type);

  std::deque<ComponentType> types_;  // stable addresses: plans point at entries
  std::map<std::type_index, std::unique_ptr<Component>> prototypes_;
};

// The engine's own component types that files name: the audio listener, the UI's canvases,
// event system, raycaster and joysticks (the transform is part of every object entry, not a
// component entry).
void RegisterEngineComponentTypes(ComponentTypes& types);

}  // namespace eng
