/*
 * Implements the object's side of component ownership, activation and hierarchy walks, leaving
 * callbacks and scene moves to the world. The object owns its components, while the world receives
 * raw pointers to them through Attach. Activation keeps two flags: activeSelf_ is the object's own
 * wish, and activeInHierarchy_ decides whether a new component is activated at once.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string name) : Object(std::move(name)) { world_ = &world; }

SceneObject::~SceneObject() {
  // Components go first, in reverse order, while the object still exists in memory.
  while (!components_.empty()) components_.pop_back();
}

void SceneObject::RequireAlive() const {
  if (!IsAlive()) throw MissingReference("The scene object has been destroyed.");
}

void SceneObject::Attach(std::unique_ptr<Component> component, StepMask mask, Component* (*factory)()) {
  Component* c = component.get();
  // The owner and the list entry must be in place before activation: OnCreated may call
  // GetComponent, which goes through owner_ and searches components_.
  c->owner_ = this;
  c->stepMask_ = mask;
  c->factory_ = factory;
  stepsOverridden_ |= mask;
  components_.push_back(std::move(component));
  world_->RegisterComponent(c);
  if (activeInHierarchy_) world_->ActivateComponent(c);
}

std::vector<Component*> SceneObject::components() const {
  std::vector<Component*> out;
  for (const auto& c : components_) {
    if (c->IsAlive()) out.push_back(c.get());
  }
  return out;
}

void SceneObject::SetActive(bool active) {
  RequireAlive();
  if (activeSelf_ == active) return;
  // Set before the refresh, so the world sees the new wish when it updates the subtree.
  activeSelf_ = active;
  world_->RefreshHierarchy(this);
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("A scene object's layer must be in the range 0 to 31.", this);
    return;
  }
  layer_ = layer;
  // A refused layer such as 32 returns earlier and leaves the stamp untouched.
  layerStamp_ = NextSceneChangeStamp();
}

Scene SceneObject::scene() const { return world_->Handle(scene_); }

bool SceneObject::IsSceneUnloading() const { return (scene_ && scene_->unloading) || world_->scenesEnding(); }

void SceneObject::KeepAcrossLoads() {
  RequireAlive();
  world_->MakePersistent(this);
}

bool SceneObject::IsPersistent() const {
  return scene_ && scene_->kind == detail::SceneData::Kind::Persistent;
}

bool SceneObject::IsTemplate() const { return scene_ && scene_->kind == detail::SceneData::Kind::Templates; }

void SceneObject::CollectSubtree(std::vector<SceneObject*>& out, bool includeInactive) const {
  if (!IsAlive()) return;
  // Stopping here prunes the whole subtree, not just this object.
  if (!includeInactive && !activeInHierarchy_) return;
  out.push_back(const_cast<SceneObject*>(this));
  for (Transform* child : transform_->children()) child->sceneObject()->CollectSubtree(out, includeInactive);
}

void SceneObject::CollectAncestors(std::vector<SceneObject*>& out, bool includeInactive) const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    SceneObject* o = t->sceneObject();
    // Unlike the subtree walk, an inactive object is skipped but the climb goes on to its parents.
    if (includeInactive || o->activeInHierarchy_) out.push_back(o);
  }
}

}  // namespace eng
