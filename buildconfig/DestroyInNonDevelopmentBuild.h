#pragma once
// Destroys its own scene object when it is created, unless the game runs as a development build.
#include "engine/scene/Component.h"

namespace vexa {

class DestroyInNonDevelopmentBuild : public eng::Component {
 protected:
  void OnCreated() override;
};

}  // namespace vexa
