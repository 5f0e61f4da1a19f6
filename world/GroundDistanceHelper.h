#pragma once
// Marks a collider as ground for the ship's altitude limit; no behaviour of its own.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class GroundDistanceHelper final : public eng::Behaviour {};

}  // namespace game
