/*
 * Passes the animation event to the shared ship, which must exist by then.
 */
#include "player/AnimationHelper.h"

#include "player/Duze.h"

namespace game {

void AnimationHelper::EnableAutoShoot() { Duze::Instance()->allowAutoShoot = true; }

}  // namespace game
