/*
 * Walks the scene hierarchy, downwards by recursion to set layers, run an action or find a name,
 * and upwards through parents to find a name or measure depth.
 */
#include "core/Extensions/SceneObjectExtension.h"

namespace vexa::Extensions::SceneObjectExtension {

void TryDestroyComponent(eng::SceneObject* go, eng::Component* component) {
  (void)go;
  if (component && component->IsAlive()) eng::Object::Destroy(component);
}

void SetLayerRecursively(eng::SceneObject* sceneObject, int newLayer) {
  if (!sceneObject || !sceneObject->IsAlive()) return;
  sceneObject->SetLayer(newLayer);
  for (eng::Transform* child : sceneObject->transform()->children())
    SetLayerRecursively(child->sceneObject(), newLayer);
}

void ForEach(eng::Transform* transform, const std::function<void(eng::Transform*)>& action) {
  detail::Require(transform);
  action(transform);
  // The child list is read afresh at each step, so children that the action appends are visited
  // too. Removing one shifts the rest and makes the walk skip a sibling.
  for (size_t i = 0; i < transform->children().size(); ++i) ForEach(transform->children()[i], action);
}

eng::SceneObject* GetRootSceneObject(eng::SceneObject* go) {
  return detail::Require(go).transform()->root()->sceneObject();
}

eng::SceneObject* FindParentWithName(eng::SceneObject* go, eng::SceneObject* parent, std::string_view name) {
  for (eng::SceneObject* o = parent; o; o = detail::ParentOf(*o)) {
    if (o->name().find(name) != std::string::npos) return o;
  }
  // `go` serves only this message, so it is checked only here: if absent, NullReference is raised
  // instead.
  throw eng::Exception("No " + std::string(name) + "found in parents name. " + detail::Require(go).name());
}

eng::SceneObject* FindParentWithName(eng::SceneObject* go, std::string_view name) {
  return FindParentWithName(go, go, name);
}

int Depth(eng::SceneObject* go, int count) {
  // An object two levels below the top adds 4.
  for (eng::Transform* t = detail::Require(go).transform()->parent(); t; t = t->parent()) count += 2;
  return count;
}

int Depth(eng::SceneObject* go) { return Depth(go, 0); }

eng::Transform* GetFirstChildByNameRecursive(eng::Transform* transform, std::string_view childName) {
  if (detail::Require(transform).name() == childName) return transform;
  for (eng::Transform* child : transform->children()) {
    // The first hit ends the search, so a deep match under an earlier child beats a direct child
    // that comes later.
    if (eng::Transform* hit = GetFirstChildByNameRecursive(child, childName)) return hit;
  }
  return nullptr;
}

}  // namespace vexa::Extensions::SceneObjectExtension
