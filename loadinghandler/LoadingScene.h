#pragma once
// The minimal "Loading" scene: one empty root object and no loading screen. The game's
// loading screen replaces its content.
namespace eng {
class SceneRegistry;
}

namespace vexa {

void RegisterLoadingScene(eng::SceneRegistry& registry);

}  // namespace vexa
