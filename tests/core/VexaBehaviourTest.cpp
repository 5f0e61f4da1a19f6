#include <gtest/gtest.h>

#include "core/VexaBehaviour.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestWorld.h"

namespace {

class Mover final : public vexa::VexaBehaviour {};

TEST(VexaBehaviour, FindsTheRigidbody2DOnce) {
  eng::testing::TestWorld world;
  auto o = world.Spawn("Mover");
  auto body = o.Add<eng::Rigidbody2D>().component();
  auto mover = o.Add<Mover>().component();
  EXPECT_EQ(mover->cachedRigidbody2D(), body);
  eng::Object::DestroyImmediate(body.get());
  o->AddComponent<eng::Rigidbody2D>();
  EXPECT_FALSE(mover->cachedRigidbody2D());  // the first look-up is kept

  auto bare = world.Spawn("Bare").Add<Mover>().component();
  EXPECT_FALSE(bare->cachedRigidbody2D());
  bare->sceneObject()->AddComponent<eng::Rigidbody2D>();
  EXPECT_FALSE(bare->cachedRigidbody2D());  // an absent result is cached too
}

}  // namespace
