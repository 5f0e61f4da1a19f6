/*
 * Receivers are filed by canvas instance id, and UIGraphicRaycaster reads the list on each
 * raycast. Each registration adds one entry and each removal takes one, so calls must pair up on
 * the same canvas.
 */
#include "uitools/UIGraphicRegistry.h"

#include "engine/ui/Canvas.h"
#include "uitools/UIRaycastReceiver.h"

namespace vexa {

void UIGraphicRegistry::RegisterGraphicForCanvas(eng::Canvas* canvas, UIRaycastReceiver* receiver) {
  if (!canvas || !canvas->IsAlive()) return;
  // Indexing creates the list on first registration; the other methods use find, so asking never
  // creates one.
  s_Receivers[canvas->instanceId()].Add(eng::Ref<UIRaycastReceiver>(receiver));
}

void UIGraphicRegistry::UnregisterGraphicForCanvas(eng::Canvas* canvas, UIRaycastReceiver* receiver) {
  if (!canvas || !canvas->IsAlive()) return;
  auto it = s_Receivers.find(canvas->instanceId());
  if (it == s_Receivers.end()) return;
  it->second.Remove(eng::Ref<UIRaycastReceiver>(receiver));
}

const UIGraphicRegistry::ReceiverList& UIGraphicRegistry::GetGraphicsForCanvas(const eng::Canvas* canvas) {
  if (!canvas) return s_EmptyList;
  auto it = s_Receivers.find(canvas->instanceId());
  return it == s_Receivers.end() ? s_EmptyList : it->second;
}

void UIGraphicRegistry::ResetForTests() { s_Receivers.clear(); }

}  // namespace vexa
