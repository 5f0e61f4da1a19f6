#pragma once
// Marks a pickup that the ship uses on contact instead of storing it in the backpack.
#include "core/BaseBehaviour.h"

namespace game {

class AutoUseConsumable final : public vexa::BaseBehaviour {};

}  // namespace game
