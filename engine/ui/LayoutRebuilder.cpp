/*
 * Runs layout in two halves per axis: Calculate gathers sizes from the leaves up, then Control
 * hands them out from the root down. MarkLayoutForRebuild picks the root on which that work must
 * start and queues it, while Rebuild does the work at once. The tracker at the end records which
 * properties of a rectangle are driven by whom.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"
#include "engine/ui/DrivenRectTracker.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// A component that is not a Behaviour has no enabled state, so it counts.
bool Counts(Component* c) {
  auto* b = dynamic_cast<Behaviour*>(c);
  return !b || b->isActiveAndEnabled();
}

template <class I>
bool HasActive(const SceneObject& o) {
  bool found = false;
  o.ForEachComponent([&](Component* c) {
    if (!found && dynamic_cast<I*>(c) && Counts(c)) found = true;
  });
  return found;
}

void Calculate(RectTransform& rect, int axis) {
  SceneObject& o = *rect.sceneObject();
  bool any = false;  // an element (a group is one too)
  o.ForEachComponent([&](Component* c) {
    if (!any && dynamic_cast<ILayoutElement*>(c) && Counts(c)) any = true;
  });
  // An object with neither an element nor a group ends the descent, so elements further below it
  // are not calculated from this root.
  if (!any && !HasActive<ILayoutGroup>(o)) return;
  // Children first: a parent's sizes come from its children's.
  const auto& children = rect.children();
  for (size_t i = 0; i < children.size(); ++i) {
    if (auto* child = dynamic_cast<RectTransform*>(children[i])) Calculate(*child, axis);
  }
  o.ForEachComponent([axis](Component* c) {
    auto* e = dynamic_cast<ILayoutElement*>(c);
    if (!e || !Counts(c)) return;
    if (axis == 0) {
      e->CalculateLayoutInputHorizontal();
    } else {
      e->CalculateLayoutInputVertical();
    }
  });
}

void Control(RectTransform& rect, int axis) {
  SceneObject& o = *rect.sceneObject();
  // Without an active controller the descent ends here, and controllers deeper down do not run
  // from this root.
  if (!HasActive<ILayoutController>(o)) return;
  auto run = [axis](ILayoutController* c) {
    if (axis == 0) {
      c->SetLayoutHorizontal();
    } else {
      c->SetLayoutVertical();
    }
  };
  // Self-sizing controllers first: a group lays its children out in its final size.
  o.ForEachComponent([&](Component* c) {
    auto* s = dynamic_cast<ILayoutSelfController*>(c);
    if (s && Counts(c)) run(s);
  });
  o.ForEachComponent([&](Component* c) {
    auto* l = dynamic_cast<ILayoutController*>(c);
    // Self-sizing controllers ran in the loop above; leaving them out keeps them from running
    // twice.
    if (l && !dynamic_cast<ILayoutSelfController*>(c) && Counts(c)) run(l);
  });
  const auto& children = rect.children();
  for (size_t i = 0; i < children.size(); ++i) {
    if (auto* child = dynamic_cast<RectTransform*>(children[i])) Control(*child, axis);
  }
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  if (!rect.IsAlive() || !rect.HasWorld()) return;
  RectTransform* root = &rect;
  // The climb needs an unbroken chain of active groups. With groups on A and B in A > B > text, a
  // change of the text queues A; if A has no group, it queues B.
  while (auto* parent = dynamic_cast<RectTransform*>(root->parent())) {
    if (!parent->sceneObject()->activeInHierarchy() || !HasActive<ILayoutGroup>(*parent->sceneObject()))
      break;
    root = parent;
  }
  // No parent arranges this rectangle and it controls nothing itself, so there is nothing to
  // queue.
  if (root == &rect && !HasActive<ILayoutController>(*rect.sceneObject())) return;
  UiSystem::Of(rect.world()).QueueLayoutRoot(root);
}

// Widths are set before heights are calculated, so an element whose height depends on its width
// can read the new width.
void LayoutRebuilder::Rebuild(RectTransform& root) {
  for (int axis = 0; axis < 2; ++axis) {
    Calculate(root, axis);
    Control(root, axis);
  }
}

// ---------------------------------------------------------------- tracker

void DrivenRectTracker::Add(Object* driver, RectTransform* rect, DrivenProperties properties) {
  // Drivers record each rectangle's axes one after the other: merge with the last entry only,
  // so recording a long list stays linear.
  if (!entries_.empty()) {
    Entry& last = entries_.back();
    // Recording A, A, B gives two entries, but A, B, A gives three. DrivenOf copes with such
    // repeats by combining them.
    if (last.rect.get() == rect && last.driver.get() == driver) {
      last.properties = last.properties | properties;
      return;
    }
  }
  entries_.push_back({Ref<Object>(driver), Ref<RectTransform>(rect), properties});
}

// Reads the whole list, because one rectangle can have several entries, also from different
// drivers. A rectangle without entries yields None.
DrivenProperties DrivenRectTracker::DrivenOf(const RectTransform* rect) const {
  DrivenProperties p = DrivenProperties::None;
  for (const auto& e : entries_) {
    if (e.rect.get() == rect) p = p | e.properties;
  }
  return p;
}

}  // namespace eng
