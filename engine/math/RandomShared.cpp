// The shared random source belongs to the current world's platform services.
#include "engine/math/Random.h"
#include "engine/platform/PlatformServices.h"

namespace eng {

Random& Random::Shared() { return PlatformServices::Current().random(); }

void Random::ResetShared(int32_t seed) {
  Random& r = Shared();
  r.InitState(seed);
  r.ClearScript();
}

}  // namespace eng
