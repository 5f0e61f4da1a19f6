/*
 * Links the buttons below the group into a left-right ring and keeps one of them selected. The
 * first container() call builds the ring and sizes currentSelection; Select moves that index and
 * SelectCurrent turns it back into a selected button. Tick calls Refresh when nothing is selected,
 * and Refresh leaves the work to a routine while the event system is still changing its selection.
 */
#include "uitools/ButtonGroup.h"

#include "core/Extensions/ArrayExtension.h"
#include "core/Extensions/ListExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/ui/EventSystem.h"

namespace vexa {

eng::Ref<ButtonGroup> ButtonGroup::lastInstance;

const std::vector<eng::Ref<eng::Button>>& ButtonGroup::container() {
  if (m_container) return *m_container;
  m_container = ArrayUtilityVexa::ToList(GetComponentsInChildren<eng::Button>(true));
  std::vector<eng::Ref<eng::Button>>& buttons = *m_container;
  const auto link = [](eng::Button& button, const eng::Ref<eng::Button>& left,
                       const eng::Ref<eng::Button>& right) {
    eng::Navigation navigation = button.navigation();
    navigation.mode = eng::Navigation::Mode::Explicit;
    navigation.selectOnLeft = eng::Ref<eng::Selectable>(left);
    navigation.selectOnRight = eng::Ref<eng::Selectable>(right);
    button.SetNavigation(navigation);
  };
  const size_t count = buttons.size();
  // A lone button keeps the navigation it had, since buttons[1] exists only from two buttons on.
  if (count >= 2) {
    link(*buttons[0], ListExtension::LastOrDefault(buttons), buttons[1]);
    // With three buttons, button 2 gets button 1 on its left and, as 3 is not below the count,
    // button 0 on its right.
    for (size_t i = 1; i < count; ++i) link(*buttons[i], buttons[i - 1], buttons[i + 1 < count ? i + 1 : 0]);
  }
  // This replaces the index, so container() has to run before currentSelection.Set, or the value
  // set would be lost.
  currentSelection = LoopingIndex(static_cast<int32_t>(count));
  return buttons;
}

void ButtonGroup::OnActivated() {
  if (EnableTouchDevice) {
    (void)container();
    currentSelection.Set(DefaultSelection);
    SelectCurrent();
  }
  SetEnabled(EnableTouchDevice);
}

void ButtonGroup::Select(eng::SceneObject* gObject) {
  if (gObject) {
    if (const auto button = gObject->GetComponent<eng::Button>()) {
      const auto& buttons = container();
      for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == button) {
          currentSelection.Set(static_cast<int32_t>(i));
          break;
        }
      }
    }
  }
  lastInstance = eng::Ref<ButtonGroup>(this);
}

void ButtonGroup::SelectCurrent() {
  const auto& buttons = container();
  const int32_t index = currentSelection;
  if (index < 0 || static_cast<size_t>(index) >= buttons.size()) throw eng::IndexOutOfRange();
  eng::Button& button = *buttons[static_cast<size_t>(index)];
  if (eng::EventSystem* system = eng::EventSystem::current())
    system->SetSelectedGameObject(button.sceneObject());
  button.Select();
}

void ButtonGroup::Refresh() {
  eng::EventSystem* system = eng::EventSystem::current();
  if (system && system->alreadySelecting()) {
    selectionRoutine = StartRoutine(RefreshRoutine());
  } else {
    SelectCurrent();
  }
}

eng::Routine ButtonGroup::RefreshRoutine() {
  while (true) {
    eng::EventSystem* system = eng::EventSystem::current();
    if (!system || !system->alreadySelecting()) break;
    co_yield nullptr;
  }
  SelectCurrent();
  selectionRoutine = {};
}

void ButtonGroup::SetActiveLast() {
  if (lastInstance) lastInstance->Refresh();
}

void ButtonGroup::Tick() {
  eng::EventSystem* system = eng::EventSystem::current();
  // A running routine will make the selection itself once it stops waiting, so no second one is
  // made here.
  if (!system || system->alreadySelecting() || system->currentSelectedGameObject() ||
      selectionRoutine.IsRunning())
    return;
  Refresh();
}

}  // namespace vexa
