#pragma once
// Component look-ups on a scene object, its parents, its children and its whole subtree;
// add-or-get; layer and destruction helpers; walks up the hierarchy by component type or
// name. An absent object passed where a function does not say what happens raises
// eng::NullReference.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Extensions/ArrayExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vexa::Extensions::SceneObjectExtension {

namespace detail {
// The object, or NullReference when it is absent.
template <class O>
O& Require(O* object) {
  if (!object || !object->IsAlive()) throw eng::NullReference();
  return *object;
}
inline eng::SceneObject* ParentOf(const eng::SceneObject& o) {
  eng::Transform* p = o.transform()->parent();
  return p ? p->sceneObject() : nullptr;
}
}  // namespace detail

// A new T on the transform's parent object.
template <class T>
eng::Ref<T> AddComponentInParent(eng::Transform* transform) {
  eng::Transform* parent = detail::Require(transform).parent();
  return detail::Require(parent).sceneObject()->template AddComponent<T>();
}

// The object's T; a newly added one when it has none.
template <class T>
eng::Ref<T> CastOrGetOrAddComponent(eng::SceneObject* sceneObject) {
  eng::SceneObject& o = detail::Require(sceneObject);
  if (eng::Ref<T> found = o.GetComponent<T>()) return found;
  return o.AddComponent<T>();
}

// `checkObject` absent: the one-argument form; a T: itself; otherwise it is destroyed (at the
// end of the frame) and a new T is added to `sceneObject`.
template <class T>
eng::Ref<T> CastOrGetOrAddComponent(eng::SceneObject* sceneObject,
                                    const eng::Ref<eng::Component>& checkObject) {
  if (!checkObject) return CastOrGetOrAddComponent<T>(sceneObject);
  if (eng::Ref<T> same = checkObject.template As<T>()) return same;
  eng::Object::Destroy(checkObject.get());
  return detail::Require(sceneObject).AddComponent<T>();
}

// The first T on `go`, then on its parent, and so on up; absent for an absent `go` or none.
template <class T>
eng::Ref<T> GetComponentInParentOrSelf(eng::SceneObject* go) {
  for (eng::SceneObject* o = go && go->IsAlive() ? go : nullptr; o; o = detail::ParentOf(*o)) {
    if (eng::Ref<T> found = o->GetComponent<T>()) return found;
  }
  return {};
}

// The same walk for an interface T.
template <class T>
eng::Ref<T> GetInterfaceInParentOrSelf(eng::SceneObject* go) {
  return GetComponentInParentOrSelf<T>(go);
}

// The first T on `parent`'s proper ancestors; absent when `parent` is absent or none has one.
template <class T>
eng::Ref<T> GetComponentInParents(eng::SceneObject* go, eng::SceneObject* parent) {
  (void)go;
  if (!parent || !parent->IsAlive()) return {};
  return GetComponentInParentOrSelf<T>(detail::ParentOf(*parent));
}

// The first T on a proper ancestor of `go` (`go` itself not included).
template <class T>
eng::Ref<T> GetComponentInParents(eng::SceneObject* go) {
  return GetComponentInParents<T>(go, &detail::Require(go));
}

template <class T>
eng::Ref<T> GetInterface(eng::SceneObject* go) {
  return detail::Require(go).template GetComponent<T>();
}

// The T components of the subtree (the engine's order, inactive objects only with
// includeInactive) whose object's parent is `go`; a new list.
template <class T>
std::vector<eng::Ref<T>> GetComponentsInImmmediateChildren(eng::SceneObject* go,
                                                           bool includeInactive = false) {
  eng::SceneObject& o = detail::Require(go);
  std::vector<eng::Ref<T>> out;
  for (auto& c : o.GetComponentsInChildren<T>(includeInactive)) {
    if (detail::ParentOf(*c->sceneObject()) == &o) out.push_back(std::move(c));
  }
  return out;
}

template <class T>
eng::Ref<T> GetComponentInImmmediateChildren(eng::SceneObject* go, bool includeInactive = false) {
  return ArrayUtilityVexa::FirstOrDefault(GetComponentsInImmmediateChildren<T>(go, includeInactive));
}

// The T of the component's subtree, less the first entry when it belongs to the component's
// own object (only that one).
template <class T>
std::vector<eng::Ref<T>> GetComponentsInChildrenWithoutSelf(eng::Component* component,
                                                            bool includeInactive = false) {
  eng::SceneObject* self = detail::Require(component).sceneObject();
  std::vector<eng::Ref<T>> out = self->GetComponentsInChildren<T>(includeInactive);
  if (!out.empty() && out.front()->sceneObject() == self) out.erase(out.begin());
  return out;
}

// The recursive step: for each child in order, its T when present, then its own children.
template <class T>
std::vector<eng::Ref<T>>& FindComponentsInTemplate(std::vector<eng::Ref<T>>& list,
                                                   eng::Transform* transform) {
  for (eng::Transform* child : detail::Require(transform).children()) {
    if (eng::Ref<T> found = child->sceneObject()->GetComponent<T>()) list.push_back(found);
    FindComponentsInTemplate<T>(list, child);
  }
  return list;
}

// The T of `transform` itself, then of every descendant depth-first pre-order; works on
// templates too (objects outside scenes).
template <class T>
std::vector<eng::Ref<T>> FindComponentsInTemplate(eng::Transform* transform) {
  std::vector<eng::Ref<T>> list;
  if (eng::Ref<T> own = detail::Require(transform).sceneObject()->GetComponent<T>()) list.push_back(own);
  return FindComponentsInTemplate<T>(list, transform);
}

// Destroys (at the end of the frame) the object's T when it has one.
template <class T>
void TryDestroyComponent(eng::SceneObject* go) {
  if (eng::Ref<T> found = detail::Require(go).template GetComponent<T>()) eng::Object::Destroy(found.get());
}
// Destroys `component` (at the end of the frame) when it exists.
void TryDestroyComponent(eng::SceneObject* go, eng::Component* component);

// Nothing for an absent object; else the layer of the object and of every descendant.
void SetLayerRecursively(eng::SceneObject* sceneObject, int newLayer);
// `action` on the transform, then on each descendant, depth-first pre-order.
void ForEach(eng::Transform* transform, const std::function<void(eng::Transform*)>& action);
// The topmost ancestor (`go` itself at the top).
[[nodiscard]] eng::SceneObject* GetRootSceneObject(eng::SceneObject* go);

// Walking up from `parent` (inclusive): the first object with a T; absent past the top.
template <class T>
eng::Ref<eng::SceneObject> FindParentOfType(eng::SceneObject* go, eng::SceneObject* parent) {
  (void)go;
  for (eng::SceneObject* o = parent; o; o = detail::ParentOf(*o)) {
    if (o->GetComponent<T>()) return eng::Ref<eng::SceneObject>(o);
  }
  return {};
}
// Absent for a top object; else the walk from its parent.
template <class T>
eng::Ref<eng::SceneObject> FindParentOfType(eng::SceneObject* go) {
  eng::SceneObject* parent = detail::ParentOf(detail::Require(go));
  if (!parent) return {};
  return FindParentOfType<T>(parent, parent);
}

// On the path from `parent` up, the object whose own parent carries a T: `go` when `parent`
// itself carries one, else the child of the first ancestor that does; absent past the top.
template <class T>
eng::Ref<eng::SceneObject> FindSceneObjectParentOfType(eng::SceneObject* go, eng::SceneObject* parent) {
  if (detail::Require(parent).template GetComponent<T>()) return eng::Ref<eng::SceneObject>(go);
  for (eng::SceneObject* o = parent; o; o = detail::ParentOf(*o)) {
    eng::SceneObject* up = detail::ParentOf(*o);
    if (up && up->GetComponent<T>()) return eng::Ref<eng::SceneObject>(o);
  }
  return {};
}
template <class T>
eng::Ref<eng::SceneObject> FindSceneObjectParentOfType(eng::SceneObject* go) {
  return FindSceneObjectParentOfType<T>(go, go);
}

// Walking up from `parent` (inclusive): the first object whose name contains `name`; raises
// eng::Exception "No <name>found in parents name. <go's name>" when none does.
[[nodiscard]] eng::SceneObject* FindParentWithName(eng::SceneObject* go, eng::SceneObject* parent,
                                                   std::string_view name);
[[nodiscard]] eng::SceneObject* FindParentWithName(eng::SceneObject* go, std::string_view name);

// `count` plus 2 for every ancestor of `go`.
[[nodiscard]] int Depth(eng::SceneObject* go, int count);
[[nodiscard]] int Depth(eng::SceneObject* go);

// The transform itself when its name is `childName`; else the first hit in each child in
// order, depth-first; null when none.
[[nodiscard]] eng::Transform* GetFirstChildByNameRecursive(eng::Transform* transform,
                                                           std::string_view childName);

}  // namespace vexa::Extensions::SceneObjectExtension
