#pragma once
// The templates of the shared UI singletons: "Canvases/OverlayCanvas",
// "Canvases/ScreenSpaceCanvas" and "EventSystems/EventSystem".
namespace eng {
class TemplateRegistry;
}

namespace vexa {

void RegisterUiToolsTemplates(eng::TemplateRegistry& registry);

}  // namespace vexa
