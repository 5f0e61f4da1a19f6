/*
 * Builds the shared UI singletons in code, one builder function per template path. The two canvas
 * singletons have the same shape and share one function template, while the event system is put
 * together in a lambda.
 */
#include "uitools/UiToolsTemplates.h"

#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/TemplateRegistry.h"
#include "uitools/OverlayCanvas.h"
#include "uitools/ScreenSpaceCanvas.h"
#include "uitools/SharedEventSystem.h"
#include "uitools/SharedInputModule.h"

namespace vexa {

namespace {
// The singleton with a hidden child canvas to clone.
template <class T>
void BuildCanvasSingleton(eng::ObjectBuilder& root) {
  auto singleton = root.Add<T>();
  // The child is inactive, so the template itself stays out of use and serves as a source for
  // clones.
  auto canvas = root.Child("CanvasTemplate").Rect().Layer(5).Active(false).Add<eng::Canvas>();
  canvas.Add<OptimizedCanvasScaler>();
  singleton->CanvasTemplate = canvas.component();
}
}  // namespace

void RegisterUiToolsTemplates(eng::TemplateRegistry& registry) {
  registry.Register("Canvases/OverlayCanvas", &BuildCanvasSingleton<OverlayCanvas>);
  registry.Register("Canvases/ScreenSpaceCanvas", &BuildCanvasSingleton<ScreenSpaceCanvas>);
  registry.Register("EventSystems/EventSystem", [](eng::ObjectBuilder& root) {
    // Added first because `current` below needs its component.
    auto system = root.Add<eng::EventSystem>();
    root.Add<SharedInputModule>();
    root.Add<SharedEventSystem>()->current = system.component();
  });
}

}  // namespace vexa
