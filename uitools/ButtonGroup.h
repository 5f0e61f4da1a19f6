#pragma once
// ButtonGroup: wires the buttons below it into a left-right ring of explicit navigation and
// keeps one of them selected, for devices that navigate by keys or pad. It works only with
// `EnableTouchDevice` set (otherwise it disables itself on enabling). The button at the current
// selection is read checked: an empty ring or a `DefaultSelection` outside it raises
// eng::IndexOutOfRange.
#include <optional>
#include <vector>

#include "core/LoopingIndex.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"

namespace vexa {

class ButtonGroup : public eng::Behaviour {
 public:
  // The group whose Select ran last.
  static eng::Ref<ButtonGroup> lastInstance;

  int32_t DefaultSelection = 0;  // index selected on enabling
  bool EnableTouchDevice = false;
  ENG_STORED(ButtonGroup, eng::Behaviour, DefaultSelection, EnableTouchDevice)

  // Every button below the group (inactive ones too) in hierarchy order, built once; with two
  // or more, each one's left and right neighbours become explicit (up and down kept).
  const std::vector<eng::Ref<eng::Button>>& container();
  [[nodiscard]] const LoopingIndex& selection() const { return currentSelection; }

  // Takes the object's button as the current one when it is in the ring; this group becomes
  // the last one either way.
  void Select(eng::SceneObject* gObject);
  // Selects the current button, or once the event system's selection change is over.
  void Refresh();
  eng::Routine RefreshRoutine();
  // Refresh on the last group while it exists.
  static void SetActiveLast();

  static void ResetForTests() { lastInstance = {}; }

 protected:
  void OnActivated() override;
  void Tick() override;

 private:
  void SelectCurrent();

  LoopingIndex currentSelection;
  std::optional<std::vector<eng::Ref<eng::Button>>> m_container;
  eng::RoutineHandle selectionRoutine;
};

}  // namespace vexa
