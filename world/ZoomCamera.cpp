/*
 * Takes three draws per tick from the shared random generator, advancing it for its other users
 * too.
 */
#include "world/ZoomCamera.h"

#include "engine/math/Random.h"

namespace game {

void ZoomCamera::Tick() {
  eng::Random& random = eng::Random::Shared();
  const float x = random.Range(-0.01f, 0.01f);
  const float y = random.Range(-0.01f, 0.01f);
  const float z = random.Range(-0.01f, 0.01f);
  // Overwrites instead of adding, so offsets never accumulate.
  cachedTransform()->SetLocalPosition({x, y, z});
}

}  // namespace game
