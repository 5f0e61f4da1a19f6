#pragma once
// eng::BaseRaycaster: finds what lies under a pointer for the event system. A raycaster is
// registered with its world while it is active and enabled; EventSystem::RaycastAll asks each
// in registration order and orders the hits (see there). Its priorities (the highest first)
// and its event camera's depth order hits of different raycasters; draw depths are compared
// only between hits of raycasters that share a root raycaster (the topmost raycaster on the
// object or its ancestors).
#include <climits>
#include <vector>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiBehaviour.h"

namespace eng {

class Camera;

class BaseRaycaster : public UiBehaviour {
 public:
  // Appends the hits for the pointer to `resultAppendList`.
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
  // The camera the hits are seen through; null for screen-space overlay hits.
  [[nodiscard]] virtual Camera* eventCamera() = 0;
  [[nodiscard]] virtual int sortOrderPriority() { return INT_MIN; }
  [[nodiscard]] virtual int renderOrderPriority() { return INT_MIN; }
  [[nodiscard]] BaseRaycaster* rootRaycaster();

  // The current world's registered raycasters, in registration order.
  [[nodiscard]] static const std::vector<BaseRaycaster*>& GetRaycasters();

 protected:
  BaseRaycaster() = default;

  void OnActivated() override;
  void OnDeactivated() override;
  void OnCanvasParentChanged() override { rootKnown_ = false; }
  void OnParentChanged() override { rootKnown_ = false; }

 private:
  Ref<BaseRaycaster> root_;
  bool rootKnown_ = false;
};

}  // namespace eng
