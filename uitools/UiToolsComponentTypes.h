#pragma once
// The toolkit's component types, by the names scene and template files use. The shared
// singletons' templates are files: "Canvases/OverlayCanvas", "Canvases/ScreenSpaceCanvas"
// and "EventSystems/EventSystem" under content/resources/. MultiImageButton is not listed: the
// engine button's own fields (navigation, colours, click event) have no file form yet.
namespace eng {
class ComponentTypes;
}

namespace vexa {

void RegisterUiToolsComponentTypes(eng::ComponentTypes& types);

}  // namespace vexa
