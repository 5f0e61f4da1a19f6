// The ship's aiming: shooting input, target choice, weapon change and the animation while alive.
#include "player/Duze.h"

namespace game {

void Duze::SwitchTargetMode() {}

void Duze::ChangeShootAnimation(bool shooting, float horizontal, float vertical) {
  (void)shooting;
  (void)horizontal;
  (void)vertical;
}

void Duze::EquipWeapon(Weapons weapon) { (void)weapon; }

void Duze::ResetWeapons() {}

void Duze::UpdateShootingInput() {}

void Duze::AnimateWhileAlive() {}

}  // namespace game
