#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestWorld.h"

namespace {
TEST(Physics2DContacts, Placeholder) {
  eng::testing::TestWorld world;
  auto body = world.Spawn("A", {0.f, 2.f}).Add<eng::Rigidbody2D>().Add<eng::BoxCollider2D>();
  world.Spawn("Ground").Add<eng::BoxCollider2D>({.size = {10.f, 1.f}});
  world.Frames(100);
  EXPECT_NEAR(body->transform()->position().y, 1.f, 0.05f);
}
}  // namespace
