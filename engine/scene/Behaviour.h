#pragma once
// eng::Behaviour: a component that can be enabled and disabled. Game components derive
// from it and override the steps they need (see Component.h).
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"

namespace eng {

class Behaviour : public Component {
 public:
  [[nodiscard]] bool enabled() const { return enabled_; }
  // Enabling on an active object runs OnActivated (OnCreated first if it never ran);
  // disabling runs OnDeactivated. Takes effect at once.
  void SetEnabled(bool enabled);

 protected:
  Behaviour() = default;
};

}  // namespace eng
