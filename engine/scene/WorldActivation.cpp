// Activation and the hierarchy: which components run, and where objects hang.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/scene/detail/SceneData.h"
#include "engine/scene/detail/WorldInternals.h"

namespace eng {

// ---------------------------------------------------------------- activation

bool World::SceneLive(const SceneObject* o) { return o->scene_ && o->scene_->live; }

bool World::SceneAwake(const SceneObject* o) { return SceneLive(o) && !o->scene_->unloading; }

// Stops at an object whose flag already matches, since its descendants follow from that flag. The
// flags of the whole subtree are settled before any step runs, and the list holds parents before
// children.
void World::CollectFlagChanges(SceneObject* o, bool parentActive, std::vector<SceneObject*>& changed) {
  const bool now = o->activeSelf_ && parentActive && o->IsAlive();
  if (now == o->activeInHierarchy_) return;
  o->activeInHierarchy_ = now;
  changed.push_back(o);
  for (Transform* child : o->transform_->children_) {
    CollectFlagChanges(child->sceneObject(), now, changed);
  }
}

void World::RefreshHierarchy(SceneObject* root) {
  Transform* parent = root->transform_->parent_;
  const bool parentActive = parent ? parent->sceneObject()->activeInHierarchy_ : SceneAwake(root);
  std::vector<SceneObject*> changed;
  CollectFlagChanges(root, parentActive, changed);
  if (changed.empty()) return;
  // The first entry decides for the list: a child turns active only under an active parent and
  // turns inactive with it, so one refresh never mixes both directions.
  if (changed.front()->activeInHierarchy_) {
    RunActivation(changed);
  } else {
    RunDeactivation(changed);
  }
}

void World::RunActivation(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects) {
    // A step may have deactivated or destroyed what comes later in the pass.
    if (!o->IsAlive() || !o->activeInHierarchy_) continue;
    // Indexed, with the size read again, because a step may add components and move the vector's
    // storage. Those added are reached too; if already activated, ActivateComponent does nothing
    // more.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      if (!o->activeInHierarchy_) break;
      Component* c = o->components_[i].get();
      if (!c->IsAlive()) continue;
      ActivateComponent(c);
    }
  }
}

void World::ActivateComponent(Component* c) {
  SceneObject* o = c->owner_;
  // OnCreated runs once, even for a disabled component, as enabled_ is tested further down. The
  // flag is set before the call so that re-entry cannot repeat it.
  if (!c->created_) {
    c->created_ = true;
    Guard(c, [c] { c->OnCreated(); });
    if (!c->IsAlive() || !o->activeInHierarchy_) return;
  }
  // If OnCreated switches the component off and on again, SetEnabled has already activated it by
  // now, and activated_ prevents a second OnActivated.
  if (!c->enabled_ || c->activated_) return;
  c->activated_ = true;
  const StepMask running =
      StepBit(Step::Started) | StepBit(Step::Tick) | StepBit(Step::PhysicsTick) | StepBit(Step::LateTick);
  // Queued before OnActivated, so components which that step activates in turn queue behind this
  // one. A component with none of the four bits is never queued.
  if (!c->started_ && !c->queuedForStart_ && (c->stepMask_ & running) != 0) {
    c->queuedForStart_ = true;
    startQueue_.push_back({c, frameSerial_});
  }
  Guard(c, [c] { c->OnActivated(); });
}

void World::DeactivateComponent(Component* c, ComponentStop why) {
  if (!c->activated_) return;
  c->activated_ = false;
  // A quiet destroy skips the step, yet the listeners are still told, so they can drop what they
  // keep for the component.
  if (!quietDestroy_) Guard(c, [c] { c->OnDeactivated(); });
  Notify(*c, why);
}

void World::RunDeactivation(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects) {
    if (!o->IsAlive()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->IsAlive() && c->activated_) DeactivateComponent(c, ComponentStop::Deactivated);
    }
  }
}

void World::SetEnabled(Component* c, bool enabled) {
  if (c->enabled_ == enabled) return;
  c->enabled_ = enabled;
  // On an inactive object the change is just recorded; ActivateComponent reads enabled_ when the
  // object wakes.
  if (!c->IsAlive() || !c->owner_->activeInHierarchy_) return;
  if (enabled) {
    ActivateComponent(c);
  } else {
    DeactivateComponent(c, ComponentStop::Disabled);
  }
}

// ---------------------------------------------------------------- hierarchy

std::vector<SceneObject*>& World::SiblingsOf(Transform* t) {
  // Only for roots: children live in the parent's list.
  return t->sceneObject()->scene_->roots;
}

// Keeps the whole subtree on its root's scene. The roots lists are left to the caller.
void World::MoveToScene(SceneObject* o, detail::SceneData* scene) {
  o->scene_ = scene;
  for (Transform* child : o->transform_->children_) MoveToScene(child->sceneObject(), scene);
}

// The parent must not be the child or lie below it: the links would form a ring and the recursion
// in MoveToScene would not end.
void World::Reparent(Transform* child, Transform* parent, int siblingIndex) {
  SceneObject* o = child->sceneObject();
  // Out of the old place.
  if (child->parent_) {
    auto& siblings = child->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
  } else if (o->scene_) {
    auto& roots = o->scene_->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
  }
  // Into the new one.
  child->parent_ = parent;
  if (parent) {
    auto& siblings = parent->children_;
    const int n = static_cast<int>(siblings.size());
    // The index counts places after the removal above, and a negative or too large one appends.
    // With children A, B, C, moving A to index 1 gives B, A, C.
    const int at = siblingIndex < 0 || siblingIndex > n ? n : siblingIndex;
    siblings.insert(siblings.begin() + at, child);
    MoveToScene(o, parent->sceneObject()->scene_);
  } else if (o->scene_) {
    auto& roots = o->scene_->roots;
    const int n = static_cast<int>(roots.size());
    const int at = siblingIndex < 0 || siblingIndex > n ? n : siblingIndex;
    roots.insert(roots.begin() + at, o);
  }
  RefreshHierarchy(o);
}

detail::SceneData* World::PersistentData() {
  if (!persistent_) {
    persistent_ = std::make_unique<detail::SceneData>();
    persistent_->handle = nextHandle_++;
    persistent_->name = "Persistent";
    persistent_->kind = detail::SceneData::Kind::Persistent;
    persistent_->live = true;
    persistent_->loaded = true;
  }
  return persistent_.get();
}

Scene World::persistentScene() { return Handle(PersistentData()); }

void World::MakePersistent(SceneObject* o) {
  SceneObject* root = o;
  while (root->transform_->parent_) root = root->transform_->parent_->sceneObject();
  if (!root->scene_ || root->scene_->kind == detail::SceneData::Kind::Templates) {
    Log::Warning("Only objects in a scene can be kept across loads.", o);
    return;
  }
  detail::SceneData* target = PersistentData();
  if (root->scene_ == target) return;
  // The root moves with its whole tree, even when o is a descendant. It leaves the old list first,
  // while scene_ still names the old scene.
  auto& roots = root->scene_->roots;
  roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
  target->roots.push_back(root);
  MoveToScene(root, target);
  RefreshHierarchy(root);  // made in a scene that is unloading, it comes alive here
}

}  // namespace eng
