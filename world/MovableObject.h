#pragma once
// Marks a level object that the touch drags; GameControl::IsShootableObject looks for it.
#include "core/BaseBehaviour.h"

namespace game {

class MovableObject final : public vexa::BaseBehaviour {};

}  // namespace game
