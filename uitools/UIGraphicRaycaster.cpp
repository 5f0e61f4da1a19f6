/*
 * A pointer event is first mapped to the canvas's display, then the static overload filters and
 * sorts the registered receivers, and AppendHit handles each one for the result list. Canvas and
 * camera are looked up on first use and kept. The sorting list is shared by all raycasters, so it
 * must be empty on entry, and the static overload must not be re-entered or run on two threads.
 */
#include "uitools/UIGraphicRaycaster.h"

#include "engine/ui/GraphicRaycaster.h"
#include "uitools/UIGraphicRegistry.h"
#include "uitools/UIRaycastReceiver.h"

namespace vexa {

UIGraphicRaycaster::UIGraphicRaycaster()
    : m_RaycastResults(BufferedList<eng::Ref<UIRaycastReceiver>>::MinimumBufferSize) {}

eng::Canvas* UIGraphicRaycaster::canvas() {
  // A flag, not the pointer, marks the lookup as done, so an absent canvas is remembered too
  // instead of being searched for on each raycast.
  if (!isCanvasCached) {
    m_Canvas = GetComponent<eng::Canvas>();
    isCanvasCached = true;
  }
  return m_Canvas.get();
}

eng::Camera* UIGraphicRaycaster::eventCamera() {
  // Fixed at first use: a later change of the canvas's render mode or camera does not alter the
  // result.
  if (!isEventCameraCached) {
    eng::Canvas* c = canvas();
    m_eventCamera = c ? eng::GraphicRaycaster::EventCameraFor(*c) : nullptr;
    isEventCameraCached = true;
  }
  return m_eventCamera.get();
}

int UIGraphicRaycaster::sortOrderPriority() {
  eng::Canvas* c = canvas();
  if (c && c->renderMode() == eng::RenderMode::ScreenSpaceOverlay) return c->sortingOrder();
  return BaseRaycaster::sortOrderPriority();
}

int UIGraphicRaycaster::renderOrderPriority() {
  eng::Canvas* c = canvas();
  if (c && c->renderMode() == eng::RenderMode::ScreenSpaceOverlay) return c->renderOrder();
  return BaseRaycaster::renderOrderPriority();
}

void UIGraphicRaycaster::Raycast(eng::Canvas* canvas, const eng::Camera* eventCamera,
                                 eng::Vector2 pointerPosition,
                                 BufferedList<eng::Ref<UIRaycastReceiver>>& results) {
  const auto& receivers = UIGraphicRegistry::GetGraphicsForCanvas(canvas);
  for (int32_t i = 0; i < receivers.Length; ++i) {
    UIRaycastReceiver* receiver = receivers[i].get();
    if (!receiver) continue;
    eng::CanvasRenderer* renderer = receiver->canvasRenderer();
    if (!renderer || renderer->cull() || receiver->Depth() == -1) continue;
    // The target supplies the shape to hit, while the receiver supplies the culling state, the
    // depth and the object reported.
    eng::Graphic* target = receiver->Target.get();
    if (!target) continue;
    const eng::RectTransform* rt = target->rectTransform();
    // The rectangle has to be tested separately, because a graphic's own test may ignore the
    // point, as PointerRaycastReceiver's does.
    if (!rt || !rt->ContainsScreenPoint(pointerPosition, eventCamera)) continue;
    if (!target->Raycast(pointerPosition, eventCamera)) continue;
    s_SortedGraphics.Add(receivers[i]);
  }
  s_SortedGraphics.Sort([](const eng::Ref<UIRaycastReceiver>& a, const eng::Ref<UIRaycastReceiver>& b) {
    const int da = a->Depth();
    const int db = b->Depth();
    // A negative result puts the greater depth first: depths 3, 7, 5 come out as 7, 5, 3.
    return da == db ? 0 : (da > db ? -1 : 1);
  });
  for (int32_t i = 0; i < s_SortedGraphics.Length; ++i) results.Add(s_SortedGraphics[i]);
  // Leaves the shared list empty for the next call, which would otherwise return these hits again.
  s_SortedGraphics.Clear();
}

void UIGraphicRaycaster::Raycast(const eng::PointerEventData& eventData,
                                 std::vector<eng::RaycastResult>& resultAppendList) {
  eng::Canvas* c = canvas();
  if (!c) return;
  eng::Camera* camera = eventCamera();
  eng::Vector2 point;
  if (!eng::GraphicRaycaster::PointerOnDisplay(eventData.position, c->targetDisplay(), camera, point)) return;
  const eng::Ray ray = camera ? camera->ScreenPointToRay({point.x, point.y, 0.f}) : eng::Ray();

  // The static overload appends, so the previous event's hits must go first.
  m_RaycastResults.Clear();
  Raycast(c, camera, point, m_RaycastResults);
  for (int32_t i = 0; i < m_RaycastResults.Length; ++i) {
    UIRaycastReceiver* receiver = m_RaycastResults[i].get();
    if (!receiver) continue;
    // Display index, world position and normal stay zero on this path.
    (void)eng::GraphicRaycaster::AppendHit(*this, *c, camera, ray, m_IgnoreReversedGraphics,
                                           *receiver->sceneObject(), receiver->Depth(), point,
                                           resultAppendList);
  }
}

}  // namespace vexa
