// Copies of objects and templates.
#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/World.h"
#include "engine/scene/detail/SceneData.h"
#include "engine/scene/detail/WorldInternals.h"

namespace eng {

using detail::LogCurrentException;

// ---------------------------------------------------------------- copies

SceneObject* World::CloneTree(SceneObject* source, RefRemap& remap, std::vector<Component*>& made) {
  // The copy keeps the transform's kind.
  const Transform* st = source->transform_;
  // NewObject calls this factory to make the copy's transform, so a derived transform is copied as
  // its own class. With a null factory it makes a plain Transform.
  const TransformKind kind{st->factory_, st->stepMask_, &typeid(*st)};
  // With no scene and no parent, the copy enters no roots list and no child list. The caller links
  // it: the loop below for a child, InstantiateImpl for the top.
  SceneObject* copy = NewObject(source->name(), nullptr, nullptr, &kind);
  copy->tag_ = source->tag_;
  copy->layer_ = source->layer_;
  copy->activeSelf_ = source->activeSelf_;
  copy->SetHideFlags(source->hideFlags());
  // InstantiateImpl leaves transforms out of its pair list, so their stored fields are copied
  // here.
  copy->transform_->CopyStoredFrom(*source->transform_);
  remap.Add(source, copy);
  remap.Add(source->transform_, copy->transform_);
  for (const auto& c : source->components_) {
    // Dead components stay in the list until Compact, so they are skipped. The transform was
    // already made by NewObject.
    if (!c->IsAlive() || c.get() == source->transform_) continue;
    // The factory is called unchecked: InstantiateImpl has refused any tree that holds a live
    // component without one.
    Component* fresh = c->factory_();
    fresh->enabled_ = c->enabled_;
    copy->Attach(std::unique_ptr<Component>(fresh), c->stepMask_, c->factory_);
    remap.Add(c.get(), fresh);
    made.push_back(fresh);
  }
  for (Transform* child : source->transform_->children_) {
    SceneObject* childCopy = CloneTree(child->sceneObject(), remap, made);
    // Both sides of the link are written directly, so the local pose copied above stays untouched
    // and the children keep the source's order.
    childCopy->transform_->parent_ = copy->transform_;
    copy->transform_->children_.push_back(childCopy->transform_);
  }
  return copy;
}

// Works in a fixed order: check the source, clone the tree, copy stored fields, remap handles,
// link to a parent or scene, set the pose, then refresh the hierarchy. Throws on an absent
// original or a component that cannot be copied.
Ref<SceneObject> World::InstantiateImpl(SceneObject* original, Transform* parent, bool worldPositionStays,
                                        RefRemap& remap, const Pose* pose, detail::SceneData* rootScene,
                                        bool cloneName) {
  if (!original || !original->IsAlive())
    throw ArgumentError("The object you want to instantiate is absent.", "original");
  // A copy without a parent takes these world values as its local ones. A source at local x 2
  // under an unrotated, unscaled parent at x 10 gives a root copy at x 12.
  const Vector3 worldPos = original->transform_->position();
  const Quaternion worldRot = original->transform_->rotation();
  const Vector3 worldScale = original->transform_->lossyScale();
  // Refuse before anything is made: a half-built copy would linger.
  {
    std::vector<SceneObject*> subtree;
    original->CollectSubtree(subtree, true);
    for (SceneObject* o : subtree) {
      for (const auto& c : o->components_) {
        // The transform is exempt, since NewObject can do without its factory.
        if (c->IsAlive() && c.get() != o->transform_ && !c->factory_) {
          throw NotSupported("A component of '" + o->name() +
                             "' cannot be copied: it has no default constructor.");
        }
      }
    }
  }
  std::vector<Component*> made;
  SceneObject* copy = CloneTree(original, remap, made);
  if (cloneName) copy->SetName(original->name() + "(Clone)");
  // Stored fields first, then the handles among them.
  std::vector<std::pair<Component*, const Component*>> pairs;
  {
    std::vector<SceneObject*> from;
    std::vector<SceneObject*> to;
    original->CollectSubtree(from, true);
    copy->CollectSubtree(to, true);
    for (SceneObject* o : from) {
      for (const auto& c : o->components_) {
        if (!c->IsAlive() || c.get() == o->transform_) continue;
        if (Object* mapped = remap.Find(c.get()))
          pairs.emplace_back(static_cast<Component*>(mapped), c.get());
      }
    }
  }
  // After this loop the copied handles still name the source's objects. CloneTree has filled the
  // map for the whole tree by now, so the second loop can also resolve handles to objects cloned
  // later than their holder.
  for (auto& [dst, src] : pairs) dst->CopyStoredFrom(*src);
  for (auto& [dst, src] : pairs) dst->RemapStoredRefs(remap);
  // Place it, then bring it to life.
  Transform* t = copy->transform_;
  if (parent) {
    t->parent_ = parent;
    parent->children_.push_back(t);
    MoveToScene(copy, parent->sceneObject()->scene_);
    // Otherwise the copied local pose stands, now read relative to the new parent. The local scale
    // is kept in both cases.
    if (worldPositionStays) {
      t->SetPosition(worldPos);
      t->SetRotation(worldRot);
    }
  } else {
    detail::SceneData* scene = rootScene ? rootScene : ActiveSceneForNewObjects();
    MoveToScene(copy, scene);
    // An object without a parent must be in its scene's roots, since UnloadNow finds what to
    // destroy through that list.
    scene->roots.push_back(copy);
    t->localPosition_ = worldPos;
    t->localRotation_ = worldRot;
    t->localScale_ = worldScale;
  }
  // The steps see the final pose.
  if (pose) t->SetPositionAndRotation(pose->position, pose->rotation);
  RefreshHierarchy(copy);
  return Ref<SceneObject>(copy);
}

Ref<SceneObject> World::Instantiate(const Ref<SceneObject>& original, Transform* parent,
                                    bool worldPositionStays) {
  RefRemap remap;
  return InstantiateImpl(original.operator->(), parent, worldPositionStays, remap);
}

Ref<SceneObject> World::Instantiate(const Ref<SceneObject>& original, Vector3 position, Quaternion rotation,
                                    Transform* parent) {
  RefRemap remap;
  const Pose pose{position, rotation};
  // Keeping the source's world pose would be wasted work here, because the given pose replaces it
  // before the hierarchy is refreshed.
  return InstantiateImpl(original.operator->(), parent, false, remap, &pose);
}

// Builds a template once per path and hands out the same object afterwards. If that object has
// been destroyed, its cached reference tests false and the template is built again. An unknown
// path gives an empty reference.
Ref<SceneObject> World::LoadTemplate(std::string_view path) {
  auto it = lookups_->templateCache.find(path);
  if (it != lookups_->templateCache.end() && it->second) return it->second;
  const TemplateRegistry::Builder* builder = templateRegistry_->Resolve(path);
  if (!builder) return {};
  if (!templateArea_) {
    // The area is not put into scenes_, so scene lookups, counts and unloads pass it by.
    templateArea_ = std::make_unique<detail::SceneData>();
    templateArea_->handle = nextHandle_++;
    templateArea_->name = "Templates";
    templateArea_->kind = detail::SceneData::Kind::Templates;
  }
  // The object is named after the last segment: "props/Crate" gives "Crate", and a path without a
  // slash is used whole.
  const size_t slash = path.rfind('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  SceneObject* root = NewObject(std::move(name), templateArea_.get(), nullptr);
  Ref<SceneObject> ref(root);
  // Cached before the builder runs, so a builder that asks for its own path gets this root instead
  // of starting another build.
  lookups_->templateCache[std::string(path)] = ref;
  ObjectBuilder b(root);
  try {
    (*builder)(b);
  } catch (...) {
    // A template that failed to build is refused whole, not kept half made.
    LogCurrentException(nullptr);
    // Without the entry, the next request for this path runs the builder again.
    lookups_->templateCache.erase(std::string(path));
    DestroyObjectNow(root);
    return {};
  }
  return ref;
}

Ref<SceneObject> World::InstantiateTemplate(std::string_view path, Transform* parent) {
  Ref<SceneObject> t = LoadTemplate(path);
  if (!t) {
    Log::Error("No template is registered at '" + std::string(path) + "'.");
    return {};
  }
  return Instantiate(t, parent, false);
}

}  // namespace eng
