#pragma once
// A ruin beam connector the ship can stand at. Empty for now.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class BottomRuinConnectorController final : public eng::Behaviour {};

}  // namespace game
