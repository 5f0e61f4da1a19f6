#pragma once
// The worm boss. Empty for now: the level manager only tests whether a level holds one.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class WormBossController final : public eng::Behaviour {};

}  // namespace game
