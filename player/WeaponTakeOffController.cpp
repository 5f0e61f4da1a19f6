/*
 * Turns off the ship's automatic shooting when the animation state begins, if a ship exists.
 */
#include "player/WeaponTakeOffController.h"

#include "player/Duze.h"

namespace game {

void WeaponTakeOffController::OnAnimStateBegin(const eng::AnimStateEvent&) {
  if (const eng::Ref<Duze>& duze = Duze::Instance()) duze->allowAutoShoot = false;
}

}  // namespace game
