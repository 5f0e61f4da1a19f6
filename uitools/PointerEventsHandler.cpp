/*
 * Down and up go to the base selectable first, then raise their event by the state at that moment:
 * a control made non-interactable between press and release raises no up event.
 */
#include "uitools/PointerEventsHandler.h"

namespace vexa {

void PointerEventsHandler::OnPointerDown(eng::PointerEventData& eventData) {
  eng::Selectable::OnPointerDown(eventData);
  if (IsActive() && IsInteractable()) onPointerDown.Invoke();
}

void PointerEventsHandler::OnPointerUp(eng::PointerEventData& eventData) {
  eng::Selectable::OnPointerUp(eventData);
  if (IsActive() && IsInteractable()) onPointerUp.Invoke();
}

void PointerEventsHandler::OnPointerClick(eng::PointerEventData& eventData) {
  (void)eventData;
  if (IsActive() && IsInteractable()) onPointerClick.Invoke();
}

}  // namespace vexa
