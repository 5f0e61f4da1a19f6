#include "world/WorldComponentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "world/AudioManangerHelper.h"

namespace game {

void RegisterWorldComponentTypes(eng::ComponentTypes& types) {
  types.Register<AudioManangerHelper>("AudioManangerHelper");
}

}  // namespace game
