#pragma once
// eng::EventSystem: routes pointer and navigation input to the UI. It keeps the selected
// object, asks the raycasters what lies under a pointer, and each frame (its Tick, phase 6,
// in creation order) lets its current input module process the input.
//
// The current event system is the first enabled one of the world (in the order they were
// enabled); only the current one processes. The input modules are the enabled modules on its
// object: each frame every module is updated, the first supported one that wants to be
// active becomes the current module (the old one is deactivated, the new one activated, and
// nothing is processed in that frame), else the current one processes.
#include <vector>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiBehaviour.h"

namespace eng {

class BaseInputModule;

class EventSystem : public UiBehaviour {
 public:
  // Stored: the object selected when the system starts, whether the selected object gets
  // move / submit / cancel events, and the distance in pixels a press must travel before a
  // drag begins.
  Ref<SceneObject> firstSelectedGameObject;
  bool sendNavigationEvents = true;
  int pixelDragThreshold = 10;
  ENG_STORED(EventSystem, UiBehaviour, firstSelectedGameObject, sendNavigationEvents, pixelDragThreshold)

  // The current world's current event system; null when there is none.
  [[nodiscard]] static EventSystem* current();
  // Whether an active event system exists in the current world's loaded scenes (enabled or
  // not).
  [[nodiscard]] static bool Exists();

  [[nodiscard]] SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old object (deselect event), then selects the new one (select event). A
  // call made while a selection change is running is refused with an error in the log.
  void SetSelectedGameObject(SceneObject* selected, BaseEventData* eventData = nullptr);
  void SetSelectedGameObject(const Ref<SceneObject>& selected, BaseEventData* eventData = nullptr) {
    SetSelectedGameObject(selected.get(), eventData);
  }
  // True while SetSelectedGameObject runs.
  [[nodiscard]] bool alreadySelecting() const { return selecting_; }

  [[nodiscard]] BaseInputModule* currentInputModule() const;
  // Looks the input modules on its object up again (the modules call it when enabled or
  // disabled).
  void UpdateModules();

  // Every raycaster's hits for the pointer, best first: higher camera depth, higher sort-order
  // priority, higher render-order priority (these three only between different raycasters),
  // higher sorting layer, higher sorting order, higher draw depth (only between results of the
  // same root raycaster), smaller distance, smaller index.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  // The ordering RaycastAll uses: negative when `a` comes first.
  [[nodiscard]] static int RaycastComparer(const RaycastResult& a, const RaycastResult& b);

  [[nodiscard]] bool IsPointerOverGameObject(int pointerId = -1) const;

 protected:
  void OnActivated() override;
  void OnStarted() override;
  void Tick() override;
  void OnDeactivated() override;

 private:
  void ChangeEventModule(BaseInputModule* module);

  Ref<SceneObject> selected_;
  std::vector<Ref<BaseInputModule>> modules_;
  Ref<BaseInputModule> currentModule_;
  bool selecting_ = false;
};

}  // namespace eng
