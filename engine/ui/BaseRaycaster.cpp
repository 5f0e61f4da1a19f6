/*
 * Registers active raycasters with the UI system of their world and finds the topmost raycaster
 * above each one.
 */
#include "engine/ui/BaseRaycaster.h"

#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace eng {

const std::vector<BaseRaycaster*>& BaseRaycaster::GetRaycasters() {
  // Gives the returned reference a lasting empty list when there is no current UI system.
  static const std::vector<BaseRaycaster*> none;
  UiSystem* ui = UiSystem::Current();
  return ui ? ui->raycasters() : none;
}

BaseRaycaster* BaseRaycaster::rootRaycaster() {
  if (!rootKnown_ || !root_) {
    BaseRaycaster* top = this;
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent()) {
      // Each match replaces the last, so the highest ancestor wins, or this raycaster if none has
      // one.
      if (Ref<BaseRaycaster> r = t->sceneObject()->GetComponent<BaseRaycaster>()) top = r.get();
    }
    root_ = top;
    rootKnown_ = true;
  }
  return root_.get();
}

void BaseRaycaster::OnActivated() {
  // Forces a new search, since the parents may have changed while inactive.
  rootKnown_ = false;
  UiSystem::Of(world()).AddRaycaster(this);
}

void BaseRaycaster::OnDeactivated() {
  if (auto* ui = UiSystem::Find(world())) ui->RemoveRaycaster(this);
}

}  // namespace eng
