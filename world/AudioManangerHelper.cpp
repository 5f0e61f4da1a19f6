/*
 * Marks its scene object to survive scene loads when the component is created.
 */
#include "world/AudioManangerHelper.h"

namespace game {

void AudioManangerHelper::OnCreated() { sceneObject()->KeepAcrossLoads(); }

}  // namespace game
