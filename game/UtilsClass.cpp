/*
 * Converts a direction to a full-turn angle by way of atan2.
 */
#include "game/UtilsClass.h"

#include <cmath>

namespace game::UtilsClass {

float GetAngleFromVectorFloat(eng::Vector3 dir) {
  dir = dir.normalized();
  float n =
      static_cast<float>(std::atan2(static_cast<double>(dir.y), static_cast<double>(dir.x))) * 57.29578f;
  // atan2 gives negative angles below the x axis: (0, -1) yields -90, which becomes 270.
  if (n < 0.f) n += 360.f;
  return n;
}

}  // namespace game::UtilsClass
