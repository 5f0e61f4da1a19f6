/*
 * Gives the shield ability when an object tagged "DUZE" begins to overlap; other objects are
 * ignored.
 */
#include "world/GotShieldTrigger.h"

#include "engine/physics/Contacts2D.h"
#include "game/AbilityTypes.h"
#include "game/DuzeDataController.h"

namespace game {

void GotShieldTrigger::OnOverlapBegin(const eng::Overlap2D& other) {
  if (other.CompareTag("DUZE")) DuzeDataController::GiveAbility(AbilityTypes::Shield);
}

}  // namespace game
