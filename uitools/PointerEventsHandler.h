#pragma once
// PointerEventsHandler: a selectable control that raises pointer down, up and click as three
// editor-wired event lists, while it is active and interactable. Its selectable state follows
// down and up either way.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace vexa {

class PointerEventsHandler : public eng::Selectable, public eng::IPointerClickHandler {
 public:
  class PointerDownEvent : public eng::UiEvent<> {};
  class PointerUpEvent : public eng::UiEvent<> {};
  class PointerClickEvent : public eng::UiEvent<> {};

  PointerDownEvent onPointerDown;
  PointerUpEvent onPointerUp;
  PointerClickEvent onPointerClick;
  ENG_STORED(PointerEventsHandler, eng::Selectable, onPointerDown, onPointerUp, onPointerClick)

  void OnPointerDown(eng::PointerEventData& eventData) override;
  void OnPointerUp(eng::PointerEventData& eventData) override;
  void OnPointerClick(eng::PointerEventData& eventData) override;
};

}  // namespace vexa
