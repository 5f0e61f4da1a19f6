#pragma once
// The toolkit's component types, by the names scene and template files use. The shared
// singletons' templates are files: "Canvases/OverlayCanvas", "Canvases/ScreenSpaceCanvas"
// and "EventSystems/EventSystem" under content/resources/.
namespace eng {
class ComponentTypes;
}

namespace vexa {

void RegisterUiToolsComponentTypes(eng::ComponentTypes& types);

}  // namespace vexa
