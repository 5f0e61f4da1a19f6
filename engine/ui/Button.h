#pragma once
// eng::Button: a selectable that raises onClick on a left click or a submit, while it is
// active and interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  UiEvent<> onClick;
  ENG_STORED_DERIVED(Button, Selectable, onClick)

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  // Raises onClick when active and interactable (what a click does).
  void Press();
};

}  // namespace eng
