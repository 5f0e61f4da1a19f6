/*
 * Answers queries on an event payload through its event system and records press changes.
 */
#include "engine/ui/EventHandlers.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/EventSystem.h"

namespace eng {

BaseEventData::BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}

EventSystem* BaseEventData::eventSystem() const { return eventSystem_.get(); }

SceneObject* BaseEventData::selectedObject() const {
  EventSystem* es = eventSystem_.get();
  return es ? es->currentSelectedGameObject() : nullptr;
}

// Pressing A and then B leaves A as the last press; setting B again changes nothing.
void PointerEventData::SetPointerPress(const Ref<SceneObject>& value) {
  if (pointerPress_ == value) return;
  lastPress_ = pointerPress_;
  pointerPress_ = value;
}

}  // namespace eng
