#pragma once
// Whether the UI groups above an element allow interaction.
#include "engine/scene/Transform.h"

namespace vexa::UIExtension {

// Walking up from `transform`: every UI group of each object (the engine's order, enabled or
// not) is looked at; a non-interactable one makes the answer false and one that ignores its
// parents ends the walk, both after that object. True without groups. The working list comes
// from the list pool, so a warm check allocates nothing.
[[nodiscard]] bool IsCanvasGroupInteractable(eng::Transform* transform);

}  // namespace vexa::UIExtension
