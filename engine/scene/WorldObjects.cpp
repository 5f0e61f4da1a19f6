// Making, destroying and finding objects; data assets.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/routine/TimedWait.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/World.h"
#include "engine/scene/detail/SceneData.h"
#include "engine/scene/detail/WorldInternals.h"

namespace eng {

// ---------------------------------------------------------------- objects

SceneObject* World::NewObject(std::string name, detail::SceneData* scene, Transform* parent,
                              const TransformKind* kind) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject* o = owned.get();
  // RegisterComponent draws from the same counter, so serials order objects and components
  // together by creation.
  o->creationSerial_ = nextSerial_++;
  objects_.push_back(std::move(owned));
  if (kind && kind->make) {
    auto* t = static_cast<Transform*>(kind->make());
    o->Attach(std::unique_ptr<Component>(t), kind->mask, kind->make);
    o->transform_ = t;
  } else {
    auto* t = new Transform();
    o->Attach(std::unique_ptr<Component>(t), detail::StepMaskOf<Transform>(), detail::FactoryOf<Transform>());
    o->transform_ = t;
  }
  Transform* t = o->transform_;
  if (parent) {
    // A child takes its parent's scene, and the scene argument is ignored. An object is listed
    // either among its parent's children or among its scene's roots, never both; DestroyObjectNow
    // relies on this when it detaches.
    o->scene_ = parent->sceneObject()->scene_;
    t->parent_ = parent;
    parent->children_.push_back(t);
  } else {
    o->scene_ = scene;
    if (scene) scene->roots.push_back(o);
  }
  // An object counts as active only if everything above it does: with activeSelf_ true under an
  // inactive parent, activeInHierarchy_ is false. For a root, the scene decides.
  const bool parentActive = parent ? parent->sceneObject()->activeInHierarchy_ : SceneAwake(o);
  o->activeInHierarchy_ = o->activeSelf_ && parentActive;
  return o;
}

Ref<SceneObject> World::CreateObject(std::string name, TransformKind kind) {
  return Ref<SceneObject>(NewObject(std::move(name), ActiveSceneForNewObjects(), nullptr, &kind));
}

detail::SceneData* World::ActiveSceneForNewObjects() {
  // CreateScene marks the scene loaded at once, so SetActiveScene accepts it. This raises
  // activeSceneChanged, so making the first object can run handlers.
  if (!activeScene_) SetActiveScene(CreateScene("Untitled"));
  return activeScene_;
}

// Puts the component into a list for each loop step it overrides, whether it is active or not. The
// loops check activated_ at each call, so switching a component on or off needs no change to the
// lists. stepMask_ must be set before this.
void World::RegisterComponent(Component* c) {
  c->world_ = this;
  c->creationSerial_ = nextSerial_++;
  constexpr StepMask uiSteps = StepBit(Step::GroupStateChanged) | StepBit(Step::BeforeParentChanged) |
                               StepBit(Step::ParentChanged) | StepBit(Step::CanvasParentChanged) |
                               StepBit(Step::RectTransformDimensionsChange);
  if ((c->stepMask_ & uiSteps) != 0) hasUiStepReceivers_ = true;
  if (c->Overrides(Step::Tick)) AppendToStepList(tickList_, c);
  if (c->Overrides(Step::PhysicsTick)) AppendToStepList(physicsList_, c);
  if (c->Overrides(Step::LateTick)) AppendToStepList(lateList_, c);
  if (c->Overrides(Step::AppPause)) AppendToStepList(pauseList_, c);
  if (c->Overrides(Step::AppQuit)) AppendToStepList(quitList_, c);
}

// Adds to a step list without freeing storage that a running RunStepList still reads. With no walk
// running, push_back may reallocate as usual.
void World::AppendToStepList(std::vector<Component*>& list, Component* c) {
  if (stepListWalks_ > 0 && list.size() == list.capacity()) {
    // The place for the old storage is made first: once the list has moved, nothing may fail
    // before the old storage is kept.
    outgrownStepLists_.emplace_back();
    std::vector<Component*> grown;
    // Doubles the capacity with a floor of 16: 0 becomes 16, and 2048 becomes 4096. The push_back
    // below then has room and cannot move the list again.
    grown.reserve(std::max<size_t>(16, list.capacity() * 2));
    grown.assign(list.begin(), list.end());
    // Swapping vectors moves no elements, so the pointer held by a walk stays valid. After this
    // line grown holds the old storage, which the next line parks until the last walk ends.
    list.swap(grown);
    outgrownStepLists_.back().swap(grown);
  }
  list.push_back(c);
}

// Ends the component's life without freeing it. Emptying the slot tells handle holders that it is
// gone, while raw pointers in step lists and running loops stay valid until Compact.
void World::KillComponent(Component* c) {
  c->activated_ = false;
  c->slot_->object = nullptr;
  c->owner_->hasDeadComponents_ = true;
  needsCompaction_ = true;
}

void World::Destroy(Object* object, float delay) {
  if (!object || !object->IsAlive()) return;
  if (auto* t = dynamic_cast<Transform*>(object)) {
    (void)t;
    Log::Error("Destroying a Transform is not allowed: destroy its scene object instead.", object);
    return;
  }
  object->destroyPending_ = true;
  // The slot is queued rather than the object, because the object may be destroyed earlier by
  // other means. RunDeferredDestroys drops requests whose slot is empty, which also covers
  // duplicates. The due time is on the scaled clock, so a time scale of 0 holds delayed destroys
  // back.
  pendingDestroys_.push_back({object->slot_, WaitEnd(clocks_.time, delay)});
}

// Runs the destroy steps before returning, unlike Destroy, which waits for the end of a frame.
// Only the memory is left to Compact.
void World::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying a Transform is not allowed: destroy its scene object instead.", object);
    return;
  }
  DestroyNow(object);
}

void World::DestroyNow(Object* object) {
  if (auto* o = dynamic_cast<SceneObject*>(object)) {
    DestroyObjectNow(o);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(c);
  } else if (object->IsAlive()) {
    object->slot_->object = nullptr;
    // The cache holds raw pointers, so the entry must go before Compact frees the asset. It is
    // keyed by name, hence the search by value.
    for (auto it = lookups_->dataAssetCache.begin(); it != lookups_->dataAssetCache.end(); ++it) {
      if (it->second == object) {
        lookups_->dataAssetCache.erase(it);
        break;
      }
    }
    needsCompaction_ = true;
  }
}

void World::DestroyComponentNow(Component* c) {
  // A step that destroys its own component again comes back here and stops at destroying_.
  if (!c->IsAlive() || c->destroying_) return;
  // An object must keep its transform as long as it lives; DestroyObjectNow kills the two
  // together.
  if (c == c->owner_->transform_) return;
  c->destroying_ = true;
  if (c->activated_) DeactivateComponent(c, ComponentStop::Deactivated);
  if (c->created_) Guard(c, [c] { c->OnDestroyed(); });
  Notify(*c, ComponentStop::Destroyed);
  KillComponent(c);
}

// Runs the closing steps for a batch but kills nothing. DestroyObjectNow does that afterwards, so
// the steps can still reach the other objects and components of the batch.
void World::RunDestroySteps(const std::vector<SceneObject*>& objects) {
  // Everything is marked before any step runs, so no step can hand new work to a later part.
  std::vector<Component*> parts;
  for (SceneObject* o : objects) {
    o->destroying_ = true;
    for (const auto& c : o->components_) {
      if (!c->IsAlive() || c->destroying_) continue;
      c->destroying_ = true;
      parts.push_back(c.get());
    }
  }
  // OnDeactivated for all of them first, then OnDestroyed.
  std::vector<SceneObject*> changed;
  // The flag is cleared on the whole batch before the first OnDeactivated, so no step sees part of
  // the batch still active.
  for (SceneObject* o : objects) {
    if (o->activeInHierarchy_) {
      o->activeInHierarchy_ = false;
      changed.push_back(o);
    }
  }
  RunDeactivation(changed);
  for (Component* c : parts) {
    // A step may have destroyed an enclosing object, which kills these components too. Their
    // memory lasts until Compact, so the pointer can still be read.
    if (!c->IsAlive()) continue;
    if (c->activated_) DeactivateComponent(c, ComponentStop::Deactivated);
    if (c->created_ && !quietDestroy_) Guard(c, [c] { c->OnDestroyed(); });
    Notify(*c, ComponentStop::Destroyed);
  }
}

// Runs the steps in rounds until the subtree holds no unmarked object, then detaches the root and
// kills everything below it. A second call for the same root, even from one of its own steps,
// returns at once.
void World::DestroyObjectNow(SceneObject* root) {
  if (!root->IsAlive() || root->destroying_) return;
  std::vector<SceneObject*> batch;
  root->CollectSubtree(batch, true);
  // Objects that the steps attach under the subtree go with it; a chain of them is bounded by
  // the objects there are (each round adds at least one).
  const size_t maxRounds = objects_.size() + 1;
  std::vector<SceneObject*> subtree;
  for (size_t round = 0; !batch.empty(); ++round) {
    if (round == maxRounds) {
      Log::Error("Objects made while '" + root->name() + "' was destroyed went without their steps.", root);
      break;
    }
    RunDestroySteps(batch);
    subtree.clear();
    root->CollectSubtree(subtree, true);
    batch.clear();
    for (SceneObject* o : subtree) {
      // If a step attaches B under the root during the first round, only B is in the second batch,
      // so the others do not get their steps twice.
      if (!o->destroying_) batch.push_back(o);
    }
  }
  // Detach the root, then mark everything gone (memory goes at the end of the frame).
  Transform* t = root->transform_;
  if (t->parent_) {
    auto& siblings = t->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    t->parent_ = nullptr;
  } else if (root->scene_) {
    auto& roots = root->scene_->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
  }
  // Collected again because steps may have changed the tree. Objects cut off by the round limit
  // are killed here too, without steps.
  subtree.clear();
  root->CollectSubtree(subtree, true);
  for (SceneObject* o : subtree) {
    o->destroying_ = true;
    for (auto& c : o->components_) {
      if (c->IsAlive()) KillComponent(c.get());
    }
    o->activeInHierarchy_ = false;
    o->slot_->object = nullptr;
  }
  // Must follow the loop above: only emptied slots make the cached references test false. The
  // sweep covers the whole cache, so templates anywhere in the subtree are dropped.
  for (auto it = lookups_->templateCache.begin(); it != lookups_->templateCache.end();) {
    it = it->second ? std::next(it) : lookups_->templateCache.erase(it);
  }
  needsCompaction_ = true;
}

// ---------------------------------------------------------------- finding

std::vector<SceneObject*> World::Objects(bool includeInactive) const {
  std::vector<SceneObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_) {
    // Destroyed objects stay in objects_ until Compact, so each search has to skip them.
    if (!o->IsAlive() || !SceneLive(o.get())) continue;
    if (!includeInactive && !o->activeInHierarchy_) continue;
    out.push_back(o.get());
  }
  return out;
}

// Returns the first match in creation order. A bare name matches an active object at any depth,
// while a name with a slash starts at a root: "Door" may find a child, "/Door" only a root.
Ref<SceneObject> World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return {};
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& o : objects_) {
      if (o->IsAlive() && o->activeInHierarchy_ && o->name() == nameOrPath) return Ref<SceneObject>(o.get());
    }
    return {};
  }
  // A path: the first segment names an active root ("/a/b" is the same as "a/b").
  std::string_view path = nameOrPath;
  if (path.front() == '/') path.remove_prefix(1);
  // "a/b/c" splits into first "a" and rest "b/c". With "a/" the rest is empty and the root itself
  // is returned.
  const size_t cut = path.find('/');
  const std::string_view first = path.substr(0, cut);
  const std::string_view rest = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
  for (const auto& o : objects_) {
    if (!o->IsAlive() || !o->activeInHierarchy_ || o->transform_->parent_ || o->name() != first) continue;
    if (rest.empty()) return Ref<SceneObject>(o.get());
    Transform* t = o->transform_->Find(rest);
    // If this root lacks the path or its target is inactive, the search goes on, since several
    // roots may share a name.
    if (t && t->sceneObject()->activeInHierarchy_) return Ref<SceneObject>(t->sceneObject());
  }
  return {};
}

Ref<SceneObject> World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o->IsAlive() && o->activeInHierarchy_ && o->tag_ == tag) return Ref<SceneObject>(o.get());
  }
  return {};
}

std::vector<Ref<SceneObject>> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<Ref<SceneObject>> out;
  for (const auto& o : objects_) {
    if (o->IsAlive() && o->activeInHierarchy_ && o->tag_ == tag) out.emplace_back(o.get());
  }
  return out;
}

// ---------------------------------------------------------------- data assets

DataAsset* World::FindDataAsset(std::string_view name) {
  // Made on first request and cached by name, so later calls return the same asset. A name without
  // a factory, or a factory that returns nothing, gives null and caches nothing.
  auto it = lookups_->dataAssetCache.find(name);
  if (it != lookups_->dataAssetCache.end() && it->second->IsAlive()) return it->second;
  const DataAssetRegistry::Factory* factory = dataAssetRegistry_->Find(name);
  if (!factory) return nullptr;
  std::unique_ptr<DataAsset> asset = (*factory)();
  if (!asset) return nullptr;
  DataAsset* raw = asset.get();
  AdoptDataAsset(std::move(asset), std::string(name));
  lookups_->dataAssetCache[std::string(name)] = raw;
  return raw;
}

bool World::DataAssetExists(std::string_view name) const { return dataAssetRegistry_->Contains(name); }

void World::AdoptDataAsset(std::unique_ptr<DataAsset> asset, std::string name) {
  asset->world_ = this;
  // An empty name leaves the one the asset already has.
  if (!name.empty()) asset->SetName(std::move(name));
  dataAssets_.push_back(std::move(asset));
}

}  // namespace eng
