// The shared random source. Until a world provides one, a single default instance serves.
#include "engine/math/Random.h"

namespace eng {

Random& Random::Shared() {
  static Random shared;
  return shared;
}

void Random::ResetShared(int32_t seed) {
  Random& r = Shared();
  r.InitState(seed);
  r.ClearScript();
}

}  // namespace eng
