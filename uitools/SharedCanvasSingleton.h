#pragma once
// The part OverlayCanvas and ScreenSpaceCanvas share: a component singleton, made from its
// template, that hands out canvases cloned from its canvas template, as children of its own
// object, scaled to a reference layout. A new instance forgets the canvases of the old one.
#include <string>
#include <vector>

#include "core/Extensions/SceneObjectExtension.h"
#include "core/VexaSingleton.h"
#include "engine/ui/EventSystem.h"
#include "uitools/CanvasElement.h"
#include "uitools/OptimizedCanvasScaler.h"
#include "uitools/SharedEventSystem.h"
#include "uitools/UIGraphicRaycaster.h"

namespace vexa {

template <class T>
class SharedCanvasSingleton : public VexaSingleton<T> {
 public:
  static constexpr int DEFAULT_WIDTH = 1366;
  static constexpr int DEFAULT_HEIGHT = 768;
  static constexpr int kUiLayer = 5;

  static inline std::vector<CanvasElement> canvases;
  static inline eng::Ref<eng::Canvas> defaultCanvas;

  // The canvas cloned for each shared canvas (set on the template).
  eng::Ref<eng::Canvas> CanvasTemplate;
  ENG_STORED(SharedCanvasSingleton, VexaSingleton<T>, CanvasTemplate)

  static void ResetForTests() {
    canvases.clear();
    defaultCanvas = nullptr;
  }

 protected:
  // Without an event system in the loaded scenes the shared one is made; the list of canvases
  // starts empty and the template's canvas is hidden.
  void OnSingletonInitComplete() override {
    VexaSingleton<T>::OnSingletonInitComplete();
    if (!eng::EventSystem::Exists()) VexaSingleton<SharedEventSystem>::Init();
    canvases.clear();
    if (CanvasTemplate) CanvasTemplate->sceneObject()->SetActive(false);
  }

  // A new canvas from the singleton's template, listed with `element`'s settings: on the UI
  // layer, in `mode`, under the singleton's object, sorted by `layer`, scaled to
  // width × height by width or by height, with a UIGraphicRaycaster when asked (absent when
  // the singleton or its template is).
  static eng::Ref<eng::Canvas> MakeCanvas(eng::RenderMode mode, int layer, bool isWidthMatch,
                                          bool useRaycaster, int width, int height, CanvasElement element) {
    const eng::Ref<T>& self = VexaSingleton<T>::Instance();
    if (!self || !self->CanvasTemplate) return {};
    eng::World& world = self->world();
    eng::Ref<eng::SceneObject> clone =
        world.Instantiate(eng::Ref<eng::SceneObject>(self->CanvasTemplate->sceneObject()));
    if (!clone) return {};
    clone->SetLayer(kUiLayer);
    eng::Ref<eng::Canvas> canvas = clone->GetComponent<eng::Canvas>();
    canvas->SetRenderMode(mode);
    clone->transform()->SetParent(self->transform(), true);
    canvas->SetSortingOrder(layer);
    canvas->SetAdditionalShaderChannels(eng::ShaderChannels::None);
    clone->SetActive(true);

    eng::Ref<OptimizedCanvasScaler> scaler =
        Extensions::SceneObjectExtension::CastOrGetOrAddComponent<OptimizedCanvasScaler>(clone.get());
    scaler->SetReferenceResolution({static_cast<float>(width), static_cast<float>(height)});
    scaler->SetMatchWidthOrHeight(isWidthMatch ? 0.f : 1.f);
    scaler->SetEnabled(false);
    scaler->SetEnabled(true);

    eng::Ref<UIGraphicRaycaster> raycaster = clone->GetComponent<UIGraphicRaycaster>();
    if (useRaycaster && !raycaster) {
      clone->AddComponent<UIGraphicRaycaster>();
    } else if (!useRaycaster && raycaster) {
      eng::Object::Destroy(raycaster.get());
    }
    element.Canvas = canvas;
    canvases.push_back(element);
    return canvas;
  }

  // The cached default canvas, made again by `make` when it is absent.
  template <class Make>
  static eng::Canvas* DefaultCanvasOr(Make&& make) {
    if (!defaultCanvas) defaultCanvas = make();
    return defaultCanvas.get();
  }
};

}  // namespace vexa
