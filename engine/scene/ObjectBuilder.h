#pragma once
// Fluent set-up of a scene object, used by scene and template builders and by tests:
//
//   auto zone = scene.Object("HotZone", {12.f, 3.f}).Tag("Zone").Add<Trigger>().Add<HotZone>();
//   zone->multiplier = 1.5f;            // the last added component
//   auto child = scene.Object("Ship").Child("Cannon", {0.f, 1.f});
//
// In a scene that is being built, nothing runs until the builder returns (the load then
// activates the objects in hierarchy order); on a live object AddComponent runs the
// component's OnCreated / OnActivated at once, as World::CreateObject objects do.
#include <string>
#include <utility>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {

template <class T>
class ComponentBuilder;

class ObjectBuilder {
 public:
  explicit ObjectBuilder(SceneObject* object) : object_(object) {}

  ObjectBuilder& Tag(std::string tag);
  ObjectBuilder& Layer(int layer);
  ObjectBuilder& Active(bool active);
  ObjectBuilder& Flags(HideFlags flags);
  ObjectBuilder& KeepAcrossLoads();
  ObjectBuilder& Position(Vector3 localPosition);
  ObjectBuilder& Euler(Vector3 localEulerAngles);
  ObjectBuilder& Rotation(Quaternion localRotation);
  ObjectBuilder& Scale(Vector3 localScale);
  // Turns the object's transform into a RectTransform (defined with the UI concept).
  ObjectBuilder& Rect();

  template <class T, class... Args>
  ComponentBuilder<T> Add(Args&&... args);
  template <class T>
  requires requires { typename T::Def; }
  ComponentBuilder<T> Add(const typename T::Def& def);

  // A new child object at a local position.
  ObjectBuilder Child(std::string name, Vector3 localPosition = {});

  [[nodiscard]] SceneObject* object() const { return object_; }
  [[nodiscard]] SceneObject* operator->() const { return object_; }
  [[nodiscard]] Transform* transform() const { return object_->transform(); }
  [[nodiscard]] Ref<SceneObject> ref() const { return Ref<SceneObject>(object_); }
  operator Ref<SceneObject>() const { return ref(); }  // NOLINT

 protected:
  SceneObject* object_;
};

template <class T>
class ComponentBuilder : public ObjectBuilder {
 public:
  ComponentBuilder(SceneObject* object, Ref<T> component)
      : ObjectBuilder(object), component_(std::move(component)) {}

  [[nodiscard]] T* operator->() const { return component_.operator->(); }
  [[nodiscard]] T& operator*() const { return *component_; }
  [[nodiscard]] const Ref<T>& component() const { return component_; }
  template <class U>
  requires std::is_convertible_v<T*, U*>
  operator Ref<U>() const {  // NOLINT
    return Ref<U>(component_);
  }

  // Chaining keeps the object and moves on to the new component.
  ComponentBuilder& Tag(std::string tag) {
    ObjectBuilder::Tag(std::move(tag));
    return *this;
  }
  ComponentBuilder& Layer(int layer) {
    ObjectBuilder::Layer(layer);
    return *this;
  }
  ComponentBuilder& Active(bool active) {
    ObjectBuilder::Active(active);
    return *this;
  }
  ComponentBuilder& Rect() {
    ObjectBuilder::Rect();
    return *this;
  }

 private:
  Ref<T> component_;
};

template <class T, class... Args>
ComponentBuilder<T> ObjectBuilder::Add(Args&&... args) {
  Ref<T> c = object_->AddComponent<T>(std::forward<Args>(args)...);
  return ComponentBuilder<T>(object_, std::move(c));
}

template <class T>
requires requires { typename T::Def; }
ComponentBuilder<T> ObjectBuilder::Add(const typename T::Def& def) {
  Ref<T> c = object_->AddComponent<T>(def);
  return ComponentBuilder<T>(object_, std::move(c));
}

}  // namespace eng
