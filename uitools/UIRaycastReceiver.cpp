/*
 * Keeps a receiver's entry in the graphic registry in step with its canvas. Entries are filed by
 * canvas, so a change has to unregister under the old canvas before the cached one is replaced,
 * and then register under the new one.
 */
#include "uitools/UIRaycastReceiver.h"

#include "core/ListPool.h"
#include "engine/ui/Canvas.h"
#include "uitools/UIGraphicRegistry.h"

namespace vexa {

int UIRaycastReceiver::Depth() {
  eng::CanvasRenderer* r = canvasRenderer();
  return r ? r->absoluteDepth() : -1;
}

eng::CanvasRenderer* UIRaycastReceiver::canvasRenderer() {
  // The flag, not the pointer, marks the lookup as done, so a missing renderer is remembered too
  // and not searched for again.
  if (!isCanvasRendererCached) {
    m_CanvasRender = GetComponent<eng::CanvasRenderer>();
    isCanvasRendererCached = true;
  }
  return m_CanvasRender.get();
}

eng::Canvas* UIRaycastReceiver::canvas() {
  if (!m_Canvas) CacheCanvas();
  return m_Canvas.get();
}

void UIRaycastReceiver::CacheCanvas() {
  auto list = ListPool<eng::Canvas*>::Get();
  for (eng::Transform* t = transform(); t; t = t->parent()) {
    eng::SceneObject* o = t->sceneObject();
    // An inactive object is skipped, but the walk goes on to its parents.
    if (!o->activeInHierarchy()) continue;
    o->ForEachComponent([&](eng::Component* c) {
      if (auto* canvas = dynamic_cast<eng::Canvas*>(c)) list->push_back(canvas);
    });
  }
  if (list->empty()) {
    m_Canvas = nullptr;
  } else {
    // The list runs from this object upwards, so the first match is the nearest.
    for (eng::Canvas* c : *list) {
      if (c->isActiveAndEnabled()) {
        m_Canvas = c;
        break;
      }
    }
  }
  ListPool<eng::Canvas*>::Release(list);
}

void UIRaycastReceiver::OnCreated() { Target = GetComponent<eng::Graphic>(); }

void UIRaycastReceiver::OnActivated() {
  CacheCanvas();
  UIGraphicRegistry::RegisterGraphicForCanvas(canvas(), this);
}

void UIRaycastReceiver::OnDeactivated() { UIGraphicRegistry::UnregisterGraphicForCanvas(canvas(), this); }

void UIRaycastReceiver::OnCanvasParentChanged() {
  // Kept because unregistering below needs the old key after the cache is cleared.
  const eng::Ref<eng::Canvas> old = m_Canvas;
  m_Canvas = nullptr;
  // While inactive the cache stays empty; OnActivated looks the canvas up again.
  if (!IsActive()) return;
  CacheCanvas();
  if (m_Canvas != old) {
    UIGraphicRegistry::UnregisterGraphicForCanvas(old.get(), this);
    UIGraphicRegistry::RegisterGraphicForCanvas(canvas(), this);
  }
}

void UIRaycastReceiver::OnBeforeParentChanged() {
  UIGraphicRegistry::UnregisterGraphicForCanvas(canvas(), this);
}

void UIRaycastReceiver::OnParentChanged() {
  m_Canvas = nullptr;
  if (IsActive()) UIGraphicRegistry::RegisterGraphicForCanvas(canvas(), this);
}

}  // namespace vexa
