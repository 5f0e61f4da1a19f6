// The shared random source and the pinned time seed belong to the current world's platform
// services.
#include "engine/math/Random.h"
#include "engine/platform/PlatformServices.h"

namespace eng {

Random& Random::Shared() { return PlatformServices::Current().random(); }

Random Random::TimeSeeded() {
  PlatformServices& platform = PlatformServices::Current();
  if (const std::optional<int32_t>& pinned = platform.pinnedTimeSeed()) return Random(*pinned);
  // Wraps like a 32-bit millisecond tick count.
  const auto ms = static_cast<uint64_t>(platform.clock().NowNanoseconds() / 1'000'000);
  return Random(static_cast<int32_t>(static_cast<uint32_t>(ms)));
}

void Random::PinTimeSeed(int32_t seed) { PlatformServices::Current().pinnedTimeSeed() = seed; }
void Random::UnpinTimeSeed() { PlatformServices::Current().pinnedTimeSeed().reset(); }

void Random::ResetShared(int32_t seed) {
  Random& r = Shared();
  r.InitState(seed);
  r.ClearScript();
}

}  // namespace eng
