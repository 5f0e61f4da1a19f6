#pragma once
// The generic creature (cube, squidblob, wasp). Empty for now.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class EntityController : public eng::Behaviour {};

}  // namespace game
