#pragma once
// Handles (eng::Ref<T>) in reflection: a Ref<T> is described as a record without members that
// carries a HandleAttribute, so the stored fields of components (and records, lists and
// optionals inside them) that hold handles can be read from and written to scene files.
// Include this header wherever a record that has a Ref member describes itself.
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/meta/Describer.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace eng {

struct HandleAttribute : meta::Attribute {
  // What a handle of this type can point at.
  enum class Target { SceneObject, Component, DataAsset, Any };

  Target target = Target::Any;
  const std::type_info* type = nullptr;  // the T of Ref<T>
  // A scene object itself can be held (T is SceneObject or one of its bases).
  bool takesObject = false;
  // Whether `object` (a component, an asset) is a T.
  bool (*accepts)(const Object* object) = nullptr;
  // The object the handle names, or nullptr when absent.
  Object* (*get)(const void* ref) = nullptr;
  // Points the handle at `object` (nullptr: absent); false, and no change, when the object
  // is not a T.
  bool (*set)(void* ref, Object* object) = nullptr;
};

template <class T>
void DescribeType(meta::Describer<Ref<T>>& d) {
  HandleAttribute a;
  if constexpr (std::is_base_of_v<SceneObject, T>)
    a.target = HandleAttribute::Target::SceneObject;
  else if constexpr (std::is_base_of_v<Component, T>)
    a.target = HandleAttribute::Target::Component;
  else if constexpr (std::is_base_of_v<DataAsset, T>)
    a.target = HandleAttribute::Target::DataAsset;
  a.type = &typeid(T);
  a.takesObject = std::is_convertible_v<SceneObject*, T*>;
  a.accepts = [](const Object* object) { return object && dynamic_cast<const T*>(object) != nullptr; };
  a.get = [](const void* ref) -> Object* {
    T* p = static_cast<const Ref<T>*>(ref)->get();
    return p ? detail::AsObject(p) : nullptr;
  };
  a.set = [](void* ref, Object* object) {
    auto& r = *static_cast<Ref<T>*>(ref);
    if (!object) {
      r.reset();
      return true;
    }
    T* p = dynamic_cast<T*>(object);
    if (!p) return false;
    r = Ref<T>(p);
    return true;
  };
  d.Name("Engine.Ref").Attr(std::move(a));
}

}  // namespace eng
