#include <gtest/gtest.h>

#include "core/VexaBehaviour.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestWorld.h"

namespace {

class Mover final : public vexa::VexaBehaviour {};

// The body is looked up once: a later removal or addition is not seen, an absent result is kept.
template <class Body, class Lookup>
void ExpectFoundOnce(Lookup lookup) {
  eng::testing::TestWorld world;
  auto o = world.Spawn("Mover");
  auto body = o.template Add<Body>().component();
  auto mover = o.template Add<Mover>().component();
  EXPECT_EQ(lookup(*mover), body);
  eng::Object::DestroyImmediate(body.get());
  o->template AddComponent<Body>();
  EXPECT_FALSE(lookup(*mover));  // the first look-up is kept

  auto bare = world.Spawn("Bare").template Add<Mover>().component();
  EXPECT_FALSE(lookup(*bare));
  bare->sceneObject()->template AddComponent<Body>();
  EXPECT_FALSE(lookup(*bare));  // an absent result is cached too
}

TEST(VexaBehaviour, FindsTheRigidbody2DOnce) {
  ExpectFoundOnce<eng::Rigidbody2D>([](Mover& m) { return m.cachedRigidbody2D(); });
}

TEST(VexaBehaviour, FindsTheRigidbodyOnce) {
  ExpectFoundOnce<eng::Rigidbody>([](Mover& m) { return m.cachedRigidbody(); });
}

}  // namespace
