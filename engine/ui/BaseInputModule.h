#pragma once
// eng::BaseInputModule: turns the frame's input into UI events for the event system on the
// same object (see EventSystem). Subclasses implement Process; the helpers here are the
// steps every module shares.
#include <vector>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"

namespace eng {

class BaseInputModule : public UiBehaviour {
 public:
  using RequiredComponents = Requires<EventSystem>;

  // Runs once a frame while this is the current module.
  virtual void Process() = 0;
  // Runs every frame for every enabled module before the current one is chosen.
  virtual void UpdateModule() {}
  [[nodiscard]] virtual bool IsModuleSupported() const { return true; }
  [[nodiscard]] virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
  virtual void ActivateModule() {}
  virtual void DeactivateModule() {}
  [[nodiscard]] virtual bool IsPointerOverGameObject(int pointerId) const {
    (void)pointerId;
    return false;
  }

  // The first hit with an object, or an empty result.
  [[nodiscard]] static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
  // The main direction of (x, y); None when both lie within `deadZone`.
  [[nodiscard]] static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
  // The nearest object that is `a` or an ancestor of `a` and also `b` or an ancestor of `b`.
  [[nodiscard]] static SceneObject* FindCommonRoot(SceneObject* a, SceneObject* b);

 protected:
  BaseInputModule() = default;

  // The event system on the same object (absent once it is destroyed).
  [[nodiscard]] EventSystem* eventSystem() const;

  // Moves the pointer's enter chain to `newEnterTarget`: exit to each object of the old chain
  // below the common root, enter to each object of the new one below it (children first for
  // exit, the target first for enter); no target sends exit to the whole chain.
  void HandlePointerExitAndEnter(PointerEventData& eventData, SceneObject* newEnterTarget);
  // Shared event records, reset for each use.
  [[nodiscard]] AxisEventData& GetAxisEventData(float x, float y, float moveDeadZone);
  [[nodiscard]] BaseEventData& GetBaseEventData();

  void OnActivated() override;
  void OnDeactivated() override;

  std::vector<RaycastResult> raycastResultCache_;

 private:
  AxisEventData axisEventData_;
  BaseEventData baseEventData_;
};

}  // namespace eng
