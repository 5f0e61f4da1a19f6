/*
 * Requests the remote configuration on creation and handles the answer in a callback. The
 * response's origin decides what happens: defaults and cached values are only logged, while
 * freshly fetched settings are passed on to VariableDataController.
 */
#include "game/RemoteConfigExample.h"

#include "core/VexaLogger.h"
#include "engine/scene/World.h"
#include "game/VariableDataController.h"

namespace game {

void RemoteConfigExample::OnCreated() {
  auto& config = eng::EngineServices::Current().remoteConfig();
  // Subscribed before the fetch is started, so that its completion cannot be missed.
  config.fetchCompleted += {this, &RemoteConfigExample::ApplyRemoteSettings};
  config.SetCustomUserId("some-user-id");
  config.SetEnvironmentId("an-env-id");
  config.FetchConfigs({}, {});
}

void RemoteConfigExample::OnDestroyed() {
  // At shutdown the world may be gone already, and then there is no service left to unsubscribe
  // from.
  if (eng::World* world = eng::World::Current()) {
    eng::EngineServices::Of(*world).remoteConfig().fetchCompleted -=
        {this, &RemoteConfigExample::ApplyRemoteSettings};
  }
}

void RemoteConfigExample::ApplyRemoteSettings(const eng::ConfigResponse& response) {
  switch (response.requestOrigin) {
    case eng::ConfigOrigin::Default:
      VexaLogger::Log("No settings loaded this session; using default values.");
      break;
    case eng::ConfigOrigin::Cached:
      VexaLogger::Log("No settings loaded this session; using cached values from a previous session.");
      break;
    case eng::ConfigOrigin::Remote:
      VexaLogger::Log("New settings loaded this session; update values accordingly.");
      // Without a "var_settings" entry the fallback "{}" is passed on, an empty JSON object.
      VariableDataController::UpdateVariableSettingsFromFile(
          eng::EngineServices::Current().remoteConfig().GetJson("var_settings", "{}"));
      break;
  }
}

}  // namespace game
