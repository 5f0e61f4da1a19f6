/*
 * Combines the groups on an object and its ancestors into one alpha or one yes/no answer, computed
 * afresh on each query. Setters store a value and announce real changes through Changed, so
 * dependents know when to ask again.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/scene/UiSteps.h"

namespace eng {

void CanvasGroup::SetAlpha(float value) {
  if (std::isnan(value)) throw ArgumentError("A group's alpha must be a number.", "value");
  value = Mathf::Clamp01(value);
  // Compared after clamping, so setting 1.5 on a group already at 1 announces nothing.
  if (value == alpha_) return;
  alpha_ = value;
  Changed();
}

void CanvasGroup::SetInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
  if (value == blocksRaycasts_) return;
  blocksRaycasts_ = value;
  Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
  if (value == ignoreParentGroups_) return;
  ignoreParentGroups_ = value;
  Changed();
}

void CanvasGroup::Changed() {
  // A disabled group has no effect on the results, so its changes stay silent until OnActivated
  // sends the step.
  if (HasWorld() && sceneObject() && isActiveAndEnabled())
    SendUiStep(*sceneObject(), Step::GroupStateChanged);
}

void CanvasGroup::OnActivated() { SendUiStep(*sceneObject(), Step::GroupStateChanged); }
void CanvasGroup::OnDeactivated() { SendUiStep(*sceneObject(), Step::GroupStateChanged); }

namespace {
// Walks the enabled groups from `t` up; `visit` returns false to stop.
template <class F>
void WalkGroups(const Transform* t, F&& visit) {
  for (; t; t = t->parent()) {
    bool stop = false;
    t->sceneObject()->ForEachComponent([&](Component* c) {
      if (stop) return;
      auto* g = dynamic_cast<CanvasGroup*>(c);
      if (!g || !g->isActiveAndEnabled()) return;
      // The group that ignores its parents is itself visited before the walk ends. With alpha 0.5
      // below a parent of 0.5 it yields 0.5, not 0.25. A disabled group is skipped above, so its
      // ignore flag has no effect either.
      if (!visit(*g) || g->ignoreParentGroups()) stop = true;
    });
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Transform* transform) {
  float a = 1.f;
  WalkGroups(transform, [&](const CanvasGroup& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const Transform* transform) {
  bool allowed = true;
  WalkGroups(transform, [&](const CanvasGroup& g) {
    if (!g.interactable()) allowed = false;
    // One refusal settles the answer, so the walk stops there.
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const Transform* transform) {
  bool allowed = true;
  WalkGroups(transform, [&](const CanvasGroup& g) {
    if (!g.blocksRaycasts()) allowed = false;
    return allowed;
  });
  return allowed;
}

}  // namespace eng
