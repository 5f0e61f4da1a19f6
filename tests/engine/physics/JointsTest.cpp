/*
 * Steps a small 2D world through many frames and checks how joints hold bodies in place. The tests
 * set velocities, run frames and read positions back with tolerances, since a joint corrects its
 * error over several steps. Destroying the joint and letting gravity take over shows that the
 * joint was what held the body.
 */
#include <gtest/gtest.h>

#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/RelativeJoint2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using eng::BoxCollider2D;
using eng::HingeJoint2D;
using eng::JointAngleLimits2D;
using eng::Ref;
using eng::RelativeJoint2D;
using eng::Rigidbody2D;
using eng::Vector2;

TEST(RelativeJoint2D, HoldsTheOffsetTakenAtCreationUntilDestroyed) {
  eng::testing::TestWorld world;
  auto ship = world.Spawn("Ship", {0.f, 3.f});
  auto shipBody =
      ship.Add<Rigidbody2D>(
              {.mass = 10.f, .gravityScale = 0.f, .constraints = eng::RigidbodyConstraints2D::FreezeRotation})
          .component();
  ship.Add<BoxCollider2D>();
  auto item = world.Spawn("Item", {0.f, 1.5f});
  auto itemBody = item.Add<Rigidbody2D>().component();
  auto itemRec = item.Add<physics_test::Recorder>().component();
  item.Add<BoxCollider2D>({.size = {1.f, 1.1f}});  // touches the ship: no contact while jointed
  auto joint = item.Add<RelativeJoint2D>({.connectedBody = shipBody}).component();
  EXPECT_EQ(joint->def.maxForce, 10000.f);
  EXPECT_EQ(joint->def.maxTorque, 10000.f);
  EXPECT_EQ(joint->def.correctionScale, 0.3f);
  EXPECT_TRUE(joint->isLive());
  // At 0.02 s per frame, 50 frames would carry an unhindered ship 2 m; asking the item for more
  // than 1 leaves room for lag.
  shipBody->SetVelocity({2.f, 0.f});
  world.Frames(50);
  EXPECT_GT(itemBody->position().x, 1.f);  // dragged along
  // The 100 frames after the stop let the joint work off that lag before the offset is compared
  // with the initial 1.5 - 3 = -1.5.
  shipBody->SetVelocity({});
  world.Frames(100);
  const Vector2 offset = itemBody->position() - shipBody->position();
  EXPECT_NEAR(offset.x, 0.f, 0.05f);
  EXPECT_NEAR(offset.y, -1.5f, 0.05f);
  EXPECT_TRUE(itemRec->Take().empty());
  eng::Object::DestroyImmediate(joint.get());
  const float y = itemBody->position().y;
  world.Frames(20);
  EXPECT_LT(itemBody->position().y, y - 0.5f);
}

TEST(RelativeJoint2D, ComesBackWhenItsBodyReturns) {
  eng::testing::TestWorld world;
  auto ship = world.Spawn("Ship", {0.f, 3.f});
  auto shipBody = ship.Add<Rigidbody2D>({.gravityScale = 0.f}).component();
  auto item = world.Spawn("Item", {0.f, 1.f});
  item.Add<Rigidbody2D>();
  auto joint = item.Add<RelativeJoint2D>({.connectedBody = shipBody}).component();
  ship->SetActive(false);
  EXPECT_FALSE(joint->isLive());
  ship->SetActive(true);
  world.Frame();
  EXPECT_TRUE(joint->isLive());
  // With no body on its own object the joint is still created, but it stays dead and logs a
  // warning instead of throwing.
  auto lonely = world.Spawn("Lonely").Add<RelativeJoint2D>().component();
  EXPECT_FALSE(lonely->isLive());
  EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, "needs a Rigidbody2D"));
}

TEST(HingeJoint2D, LimitsHoldAndCrossedLimitsSettleOnTheirMiddle) {
  eng::testing::TestWorld world;
  auto lamp = world.Spawn("Lamp", {0.f, 0.f});
  auto body = lamp.Add<Rigidbody2D>().component();
  lamp.Add<BoxCollider2D>({.size = {0.2f, 2.f}});
  auto hinge =
      lamp.Add<HingeJoint2D>({.anchor = {0.f, 1.f}, .useLimits = true, .limits = {-10.f, 10.f}}).component();
  body->SetAngularVelocity(400.f);
  float widest = 0.f;
  for (int i = 0; i < 60; ++i) {
    world.Frame();
    widest = std::max(widest, std::fabs(hinge->jointAngle()));
    // The pivot is at y = 1 and the centre hangs 1 below it, so x equals sin(rotation): about 0.17
    // at 10 degrees.
    EXPECT_NEAR(body->position().x, -std::sin(body->rotation() * eng::Mathf::Deg2Rad) * -1.f, 0.05f);
  }
  EXPECT_GT(widest, 8.f);
  EXPECT_LT(widest, 12.f);
  // Narrowed past each other (a settling swing), the limits meet in the middle.
  hinge->SetLimits({6.f, 2.f});
  // (6 + 2) / 2 = 4 replaces both ends.
  EXPECT_EQ(hinge->limits().min, 4.f);
  EXPECT_EQ(hinge->limits().max, 4.f);
  world.Frames(80);
  EXPECT_NEAR(hinge->jointAngle(), 4.f, 1.f);
  hinge->SetUseLimits(false);
  EXPECT_THROW(hinge->SetLimits({0.f, std::numeric_limits<float>::quiet_NaN()}), eng::ArgumentError);
  eng::Object::DestroyImmediate(hinge.get());
  // While hinged, the centre stays 1 from the pivot at y = 1 and cannot sink below 0; reaching
  // -0.2 takes a free fall.
  world.Frames(15);
  EXPECT_LT(body->position().y, -0.2f);  // falls once the hinge is gone
}

}  // namespace
