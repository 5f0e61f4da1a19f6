/*
 * Registers the scene's builder under LoadingHandler::LoadingSceneName, so the registered name and
 * the one the loading cycle uses cannot drift apart.
 */
#include "loadinghandler/LoadingScene.h"

#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneRegistry.h"
#include "loadinghandler/LoadingHandler.h"

namespace vexa {

void RegisterLoadingScene(eng::SceneRegistry& registry) {
  registry.Register(LoadingHandler::LoadingSceneName,
                    [](eng::SceneBuilder& scene) { scene.Object(LoadingHandler::LoadingSceneName); });
}

}  // namespace vexa
