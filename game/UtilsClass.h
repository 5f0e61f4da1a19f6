#pragma once
#include "engine/math/Vector3.h"

namespace game::UtilsClass {

// The direction's angle about z in degrees, in [0, 360); 0 for a vector of length 1e-5 or less.
[[nodiscard]] float GetAngleFromVectorFloat(eng::Vector3 dir);

}  // namespace game::UtilsClass
