#pragma once
// The ship's cube form (the pieces cube creatures put on it). Empty for now.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class EntityTransformController final : public eng::Behaviour {};

}  // namespace game
