#pragma once
// State hook of the ship's weapon take-on animation; leaving the state changes nothing.
#include "engine/scene/Behaviour.h"

namespace game {

class WeaponTakeOnController final : public eng::Behaviour {};

}  // namespace game
