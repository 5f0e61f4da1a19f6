#pragma once
// Fetches the remote configuration when created and stores a remote variables table (the key
// "var_settings") in the documents folder; nothing creates it in code, a scene may hold it.
#include "engine/scene/Component.h"
#include "engine/services/EngineServices.h"

namespace game {

class RemoteConfigExample : public eng::Component {
 public:
  void ApplyRemoteSettings(const eng::ConfigResponse& response);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace game
