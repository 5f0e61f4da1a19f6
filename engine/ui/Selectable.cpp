/*
 * Turns pointer, selection and interactability flags into one visual state and shows it on the
 * target graphic. The event handlers only update their flag and then call
 * EvaluateAndTransitionToSelectionState, which derives the state and skips a repeat of the last
 * one. DoStateTransition applies the look. Activation starts this cycle and deactivation resets
 * it.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace eng {

void Selectable::SetInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  // Drops a press in progress, so the control does not come back as Pressed when it is made
  // interactable again. Selection and hover are kept and show again then.
  if (!interactable_) pointerDown_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::SetTransition(Transition transition) {
  transition_ = transition;
  // The state has not changed, only its look, so the instant flag is needed to get past the repeat
  // check and apply the new setting without a fade.
  EvaluateAndTransitionToSelectionState(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  EvaluateAndTransitionToSelectionState(true);
}

void Selectable::SetTargetGraphic(const Ref<Graphic>& graphic) {
  targetGraphic_ = graphic;
  EvaluateAndTransitionToSelectionState(true);
}

namespace {
// Targets set in the navigation data have no effect in other modes; the result is then null, as it
// is for an empty target.
Selectable* Explicit(const Navigation& n, const Ref<Selectable>& target) {
  return n.mode == Navigation::Mode::Explicit ? target.get() : nullptr;
}
}  // namespace

Selectable* Selectable::FindSelectableOnLeft() const {
  return Explicit(navigation_, navigation_.selectOnLeft);
}
Selectable* Selectable::FindSelectableOnRight() const {
  return Explicit(navigation_, navigation_.selectOnRight);
}
Selectable* Selectable::FindSelectableOnUp() const { return Explicit(navigation_, navigation_.selectOnUp); }
Selectable* Selectable::FindSelectableOnDown() const {
  return Explicit(navigation_, navigation_.selectOnDown);
}

// The order of the tests is the precedence. A selected control being pressed under the pointer is
// Pressed, on release becomes Selected, and shows Highlighted only once it is deselected.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState(bool instant) {
  // While inactive the flags may still change, but nothing is shown and lastState_ stays;
  // OnActivated evaluates afresh.
  if (!IsActive()) return;
  const SelectionState state = currentSelectionState();
  // everTransitioned_ lets the first evaluation through even if the state happens to equal the
  // initial lastState_.
  if (!instant && everTransitioned_ && state == lastState_) return;
  lastState_ = state;
  everTransitioned_ = true;
  DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (!IsActive()) return;
  Color tint = colors_.normalColor;
  Sprite sprite;
  switch (state) {
    case SelectionState::Normal:
      break;
    case SelectionState::Highlighted:
      tint = colors_.highlightedColor;
      sprite = spriteState_.highlightedSprite;
      break;
    case SelectionState::Pressed:
      tint = colors_.pressedColor;
      sprite = spriteState_.pressedSprite;
      break;
    case SelectionState::Selected:
      tint = colors_.selectedColor;
      sprite = spriteState_.selectedSprite;
      break;
    case SelectionState::Disabled:
      tint = colors_.disabledColor;
      sprite = spriteState_.disabledSprite;
      break;
  }
  Graphic* target = targetGraphic_.get();
  // Without a graphic nothing is drawn, yet the caller has already recorded the state.
  if (!target) return;
  if (transition_ == Transition::ColorTint) {
    target->CrossFadeColor(tint * colors_.colorMultiplier, instant ? 0.f : colors_.fadeDuration, true, true);
  } else if (transition_ == Transition::SpriteSwap) {
    // The swap shows the state's sprite over the image's own (recorded on the renderer's mesh).
    if (auto* image = dynamic_cast<Image*>(target); image && sprite) image->SetVerticesDirty();
  }
}

void Selectable::Select() {
  hasSelection_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  // A press on a control that is not interactable is not remembered, so enabling it while the
  // button is held does not show it as Pressed.
  if (IsInteractable()) pointerDown_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  // Cleared without asking for interactability, so a release is never missed.
  pointerDown_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  // Recorded even while disabled, so a control enabled under a resting pointer can show
  // Highlighted at once.
  pointerInside_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::UpdateGroupsAllowInteraction() {
  // Keeps the groups' answer in a field, which is refreshed on activation and when a group reports
  // a change.
  groupsAllowInteraction_ = CanvasGroup::AllowsInteraction(transform());
}

void Selectable::OnActivated() {
  // Must come before the evaluation, since the groups may have changed while the control was
  // inactive.
  UpdateGroupsAllowInteraction();
  EvaluateAndTransitionToSelectionState(true);
}

// Clears the flags, since the matching exit, release or deselect event may not arrive while
// inactive. The graphic is tinted directly because DoStateTransition does nothing on an inactive
// control.
void Selectable::OnDeactivated() {
  pointerInside_ = false;
  pointerDown_ = false;
  hasSelection_ = false;
  everTransitioned_ = false;
  // Back to the normal look, so a control shown again starts from it.
  if (Graphic* target = targetGraphic_.get(); target && transition_ == Transition::ColorTint)
    target->CrossFadeColor(colors_.normalColor * colors_.colorMultiplier, 0.f, true, true);
}

void Selectable::OnGroupStateChanged() {
  const bool before = groupsAllowInteraction_;
  UpdateGroupsAllowInteraction();
  // A group change that leaves the overall answer the same, such as one group opening while
  // another still blocks, causes no transition.
  if (before != groupsAllowInteraction_) EvaluateAndTransitionToSelectionState();
}

}  // namespace eng
