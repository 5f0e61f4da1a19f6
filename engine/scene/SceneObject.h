#pragma once
// eng::SceneObject: a named object in a scene, with a Transform and components.
// Created by the world (World::CreateObject, Instantiate, scene and template builders);
// components are added with AddComponent<T>(args...), which constructs T, then, when the
// object is active in the hierarchy, runs its OnCreated and OnActivated before returning.
// Queries return components in component order; "in children" searches the object itself,
// then its subtree depth-first by sibling index; "in parent" the object, then its ancestors.
// Active-only queries skip inactive objects (not disabled components).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

// Components a class needs on its object, added before it by AddComponent (those already
// there are kept). A class names them as `using RequiredComponents = eng::Requires<A, B>;`;
// a list may hold another list, so a class can extend its base's:
// `using RequiredComponents = eng::Requires<Base::RequiredComponents, C>;`. A transform kind
// among them turns the object's plain transform into that kind.
template <class... Ts>
struct Requires {};

namespace detail {
struct SceneData;
template <class T>
constexpr Component* (*FactoryOf())() {
  if constexpr (std::is_default_constructible_v<T>) {
    return +[]() -> Component* { return new T(); };
  } else {
    return nullptr;
  }
}
}  // namespace detail

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  [[nodiscard]] Transform* transform() const { return transform_; }

  // A transform kind (a class derived from Transform, e.g. RectTransform) is not added beside
  // the transform: it replaces the plain one in place (see ReplaceTransform) and is returned;
  // asking for the kind the object already has returns its transform.
  template <class T, class... Args>
  Ref<T> AddComponent(Args&&... args);
  // For components made from a definition record: AddComponent<Box>({.size = {1, 2}}).
  template <class T>
  requires requires { typename T::Def; }
  Ref<T> AddComponent(const typename T::Def& def);

  template <class T>
  [[nodiscard]] Ref<T> GetComponent() const;
  template <class T>
  [[nodiscard]] std::vector<Ref<T>> GetComponents() const;
  template <class T>
  [[nodiscard]] Ref<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] Ref<T> GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const;
  // Live components in order (the Transform first).
  [[nodiscard]] std::vector<Component*> components() const;
  // Calls f(Component*) for each live component in order, without copying the list; components
  // added by f are visited too.
  template <class F>
  void ForEachComponent(F&& f) const {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->IsAlive()) f(c);
    }
  }
  // The steps some component of this object overrides or overrode (removals keep their bits), so
  // an engine loop can skip objects that cannot take a step.
  [[nodiscard]] StepMask stepsOverridden() const { return stepsOverridden_; }

  // Activation. SetActive runs OnActivated / OnDeactivated of the affected subtree at once.
  void SetActive(bool active);
  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }

  [[nodiscard]] const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // 0..31; other values are refused with an error in the log.
  [[nodiscard]] int layer() const { return layer_; }
  void SetLayer(int layer);
  // Layer-change mark: the scene change clock's stamp of the last SetLayer (see
  // Transform::poseStamp).
  [[nodiscard]] uint64_t layerStamp() const { return layerStamp_; }

  [[nodiscard]] Scene scene() const;
  // True while this object's scene is being unloaded (readable from OnDestroyed), and once quit
  // has been delivered.
  [[nodiscard]] bool IsSceneUnloading() const;
  // Moves the object's root into the persistent scene, which no single load replaces.
  void KeepAcrossLoads();
  // In the persistent scene.
  [[nodiscard]] bool IsPersistent() const;
  // A template (built from a registered template path): never active, never stepped.
  [[nodiscard]] bool IsTemplate() const;

  // Subtree in depth-first order by sibling index, the object first; inactive objects (and
  // their subtrees) only with includeInactive.
  void CollectSubtree(std::vector<SceneObject*>& out, bool includeInactive) const;
  void CollectAncestors(std::vector<SceneObject*>& out, bool includeInactive) const;

 private:
  friend class World;
  friend class Transform;
  friend class Component;

  SceneObject(World& world, std::string name);
  void RequireAlive() const;
  void Attach(std::unique_ptr<Component> component, StepMask mask, Component* (*factory)());
  // Turns the plain transform into the kind `type` in place: same place among the siblings,
  // same children and local pose, same instance id; handles to the old transform lead to the
  // new one. Null (and an error in the log) when the transform is of another kind already.
  Transform* ReplaceTransform(const std::type_info& type, Component* (*factory)(), StepMask mask);
  template <class T>
  void AddRequired(Requires<>) {}
  template <class T, class U, class... Rest>
  void AddRequired(Requires<U, Rest...>);

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  detail::SceneData* scene_ = nullptr;
  std::string tag_ = "Untagged";
  uint64_t creationSerial_ = 0;
  uint64_t layerStamp_ = 0;
  StepMask stepsOverridden_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool hasDeadComponents_ = false;
};

// --- templates ---

namespace detail {
template <class T>
struct RequiredOf {
  using type = Requires<>;
};
template <class T>
requires requires { typename T::RequiredComponents; }
struct RequiredOf<T> {
  using type = typename T::RequiredComponents;
};
template <class T>
struct IsRequiresList : std::false_type {};
template <class... Ts>
struct IsRequiresList<Requires<Ts...>> : std::true_type {};
}  // namespace detail

template <class T, class U, class... Rest>
void SceneObject::AddRequired(Requires<U, Rest...>) {
  if constexpr (detail::IsRequiresList<U>::value) {
    AddRequired<T>(U{});
  } else {
    static_assert(!std::is_same_v<T, U>, "a component cannot require itself");
    if constexpr (std::is_base_of_v<Transform, U>) {
      AddComponent<U>();
    } else if (!GetComponent<U>()) {
      AddComponent<U>();
    }
  }
  AddRequired<T>(Requires<Rest...>{});
}

template <class T, class... Args>
Ref<T> SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component class");
  static_assert(!std::is_same_v<Transform, T>, "every scene object has its Transform already");
  RequireAlive();
  if constexpr (std::is_base_of_v<Transform, T>) {
    static_assert(sizeof...(Args) == 0, "a transform kind is made with its defaults");
    static_assert(std::is_default_constructible_v<T>, "a transform kind needs a default constructor");
    return Ref<T>(
        dynamic_cast<T*>(ReplaceTransform(typeid(T), detail::FactoryOf<T>(), detail::StepMaskOf<T>())));
  } else {
    AddRequired<T>(typename detail::RequiredOf<T>::type{});
    T* c = new T(std::forward<Args>(args)...);
    Attach(std::unique_ptr<Component>(c), detail::StepMaskOf<T>(), detail::FactoryOf<T>());
    return Ref<T>(c);
  }
}

template <class T>
requires requires { typename T::Def; }
Ref<T> SceneObject::AddComponent(const typename T::Def& def) {
  return AddComponent<T, const typename T::Def&>(def);
}

template <class T>
Ref<T> SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (!c->IsAlive()) continue;
    if (T* t = dynamic_cast<T*>(c.get())) return Ref<T>(t);
  }
  return {};
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponents() const {
  std::vector<Ref<T>> out;
  for (const auto& c : components_) {
    if (!c->IsAlive()) continue;
    if (T* t = dynamic_cast<T*>(c.get())) out.emplace_back(t);
  }
  return out;
}

template <class T>
Ref<T> SceneObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<SceneObject*> objects;
  CollectSubtree(objects, includeInactive);
  for (SceneObject* o : objects) {
    if (Ref<T> r = o->GetComponent<T>()) return r;
  }
  return {};
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<SceneObject*> objects;
  CollectSubtree(objects, includeInactive);
  std::vector<Ref<T>> out;
  for (SceneObject* o : objects) {
    for (auto& r : o->GetComponents<T>()) out.push_back(std::move(r));
  }
  return out;
}

template <class T>
Ref<T> SceneObject::GetComponentInParent(bool includeInactive) const {
  std::vector<SceneObject*> objects;
  CollectAncestors(objects, includeInactive);
  for (SceneObject* o : objects) {
    if (Ref<T> r = o->GetComponent<T>()) return r;
  }
  return {};
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponentsInParent(bool includeInactive) const {
  std::vector<SceneObject*> objects;
  CollectAncestors(objects, includeInactive);
  std::vector<Ref<T>> out;
  for (SceneObject* o : objects) {
    for (auto& r : o->GetComponents<T>()) out.push_back(std::move(r));
  }
  return out;
}

template <class T>
Ref<T> Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
  return owner_->GetComponents<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInParent(bool includeInactive) const {
  return owner_->GetComponentsInParent<T>(includeInactive);
}

}  // namespace eng
