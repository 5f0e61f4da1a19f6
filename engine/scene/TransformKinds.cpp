// Transform kinds (a plain transform turned into a derived kind in place) and the UI steps.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/UiSteps.h"
#include "engine/scene/World.h"

namespace eng {

// Compares exact types: a matching kind is returned as it is, and only a plain Transform can be
// turned into another. Any other kind is logged and gives nullptr, so callers must check the
// result.
Transform* SceneObject::ReplaceTransform(const std::type_info& type, Component* (*factory)(), StepMask mask) {
  if (typeid(*transform_) == type) return transform_;
  if (typeid(*transform_) != typeid(Transform)) {
    Log::Error("'" + name() + "' already has a transform of another kind; it cannot change again.", this);
    return nullptr;
  }
  auto fresh = std::unique_ptr<Transform>(static_cast<Transform*>(factory()));
  // Taken before the move below empties fresh; the address stays the same when ownership passes
  // on.
  Transform* t = fresh.get();
  world_->ReplaceTransform(this, std::move(fresh), mask, factory);
  return t;
}

void World::ReplaceTransform(SceneObject* o, std::unique_ptr<Transform> fresh, StepMask mask,
                             Component* (*factory)()) {
  Transform* old = o->transform_;
  Transform* t = fresh.get();
  // The same place in the hierarchy, the same children, the same local pose.
  t->parent_ = old->parent_;
  // Swapped within the parent's list, so the sibling index does not change.
  if (t->parent_) std::replace(t->parent_->children_.begin(), t->parent_->children_.end(), old, t);
  t->children_ = std::move(old->children_);
  // A moved-from vector has no guaranteed content, and the old transform must not keep listing
  // children that now belong to the new one.
  old->children_.clear();
  for (Transform* child : t->children_) child->parent_ = t;
  t->localPosition_ = old->localPosition_;
  t->localRotation_ = old->localRotation_;
  t->localScale_ = old->localScale_;
  // The same component identity.
  t->owner_ = o;
  t->world_ = this;
  t->stepMask_ = mask;
  t->factory_ = factory;
  t->creationSerial_ = old->creationSerial_;
  t->created_ = old->created_;
  t->activated_ = old->activated_;
  t->started_ = old->started_;
  t->instanceId_ = old->instanceId_;
  t->SetHideFlags(old->hideFlags());
  // Handles to the old transform share its slot, which now names the new one.
  t->slot_ = old->slot_;
  t->slot_->object = t;
  t->slot_->replaced = true;
  // The old transform gets a slot of its own, so it no longer shares the one that now names its
  // replacement.
  old->slot_ = std::make_shared<detail::ObjectSlot>();
  old->parent_ = nullptr;
  for (auto& c : o->components_) {
    if (c.get() == old) {
      // Parked instead of destroyed here, so a raw pointer still in use further up the call stack
      // does not dangle at once. The new transform takes the same index, which keeps the component
      // order.
      retiredTransforms_.push_back(std::move(c));
      c = std::move(fresh);
      break;
    }
  }
  o->transform_ = t;
  // Without this flag SendUiStep returns early, and the new transform would never get the UI steps
  // it overrides.
  if ((mask &
       (StepBit(Step::GroupStateChanged) | StepBit(Step::BeforeParentChanged) | StepBit(Step::ParentChanged) |
        StepBit(Step::CanvasParentChanged) | StepBit(Step::RectTransformDimensionsChange))) != 0)
    hasUiStepReceivers_ = true;
  needsCompaction_ = true;
}

namespace {

void RunUiStep(Component* c, Step step) {
  switch (step) {
    case Step::GroupStateChanged:
      c->OnGroupStateChanged();
      break;
    case Step::BeforeParentChanged:
      c->OnBeforeParentChanged();
      break;
    case Step::ParentChanged:
      c->OnParentChanged();
      break;
    case Step::CanvasParentChanged:
      c->OnCanvasParentChanged();
      break;
    case Step::RectTransformDimensionsChange:
      c->OnRectTransformDimensionsChange();
      break;
    default:
      break;
  }
}

void SendUiStepTo(SceneObject& o, Step step, bool withChildren) {
  // Stopping here also skips the descendants, which cannot be active in the hierarchy under an
  // inactive object.
  if (!o.IsAlive() || !o.activeInHierarchy()) return;
  o.ForEachComponent([step](Component* c) {
    if (!c->Overrides(step)) return;
    // Caught per component, so one failing step does not keep the others, or the children, from
    // running.
    try {
      RunUiStep(c, step);
    } catch (const std::exception& e) {
      Log::Exception(e, c);
    } catch (...) {
      Log::Write(LogType::Exception, "System.Exception: unknown failure in a UI step", c);
    }
  });
  if (!withChildren) return;
  const Transform* t = o.transform();
  // By index: a step may re-parent or destroy a child.
  for (size_t i = 0; i < t->children().size(); ++i)
    SendUiStepTo(*t->children()[i]->sceneObject(), step, true);
}

}  // namespace

void SendUiStep(SceneObject& root, Step step, bool withChildren) {
  // Spares the walk through the subtree in worlds where no component has asked for UI steps.
  if (!root.HasWorld() || !root.world().hasUiStepReceivers()) return;
  SendUiStepTo(root, step, withChildren);
}

}  // namespace eng
