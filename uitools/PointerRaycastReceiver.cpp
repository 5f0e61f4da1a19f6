/*
 * The hit test answers from a flag cached on enabling and on group changes; it ignores the point,
 * so the caller must check the rectangle first.
 */
#include "uitools/PointerRaycastReceiver.h"

#include "core/Extensions/UIExtension.h"

namespace vexa {

void PointerRaycastReceiver::OnActivated() {
  RegisterUnderCanvas();
  // Needed here because the flag starts false and would refuse hits until a group changed.
  OnGroupStateChanged();
  if (eng::CanvasRenderer* r = canvasRenderer()) r->Clear();
}

void PointerRaycastReceiver::OnGroupStateChanged() {
  m_GroupsAllowInteraction = UIExtension::IsCanvasGroupInteractable(transform());
}

bool PointerRaycastReceiver::Raycast(eng::Vector2 screenPoint, const eng::Camera* eventCamera) const {
  (void)screenPoint;
  (void)eventCamera;
  return m_GroupsAllowInteraction;
}

void PointerRaycastReceiver::Rebuild(eng::CanvasUpdate update) { (void)update; }

void PointerRaycastReceiver::OnPopulateMesh(eng::GraphicMesh& mesh) { mesh.Clear(); }

}  // namespace vexa
