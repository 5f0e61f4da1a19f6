#pragma once
// Stands in for the boot scene's logo until the start-up sequence is built.
#include "engine/scene/Behaviour.h"

namespace duze {

class BootLogo final : public eng::Behaviour {
 protected:
  void OnCreated() override;
  void OnStarted() override;
};

}  // namespace duze
