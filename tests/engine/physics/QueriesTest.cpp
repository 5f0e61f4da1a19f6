/*
 * Runs rays, shape casts and overlap queries against small scenes and compares the results with
 * distances worked out by hand from the colliders' places. Most tests use the shared Range scene;
 * the box cast and the buffer test build their own. The trigger and start-inside switches are
 * static settings on Physics2D, so a test that depends on one sets it before its query or relies
 * on the default.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "engine/physics/EdgeCollider2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using eng::BoxCollider2D;
using eng::CircleCollider2D;
using eng::Collider2D;
using eng::EdgeCollider2D;
using eng::Physics2D;
using eng::RaycastHit2D;
using eng::Ref;
using eng::Rigidbody2D;
using eng::Vector2;

// Allowed as a ray's length, where it means no limit, but refused as part of a direction.
constexpr float kInf = std::numeric_limits<float>::infinity();

// A wall at x 5..6, a trigger at x 2..3 and a floor edge at y = -1 (all static).
struct Range {
  // Declared before the refs, so it is built first and destroyed after them.
  eng::testing::TestWorld world;
  Ref<BoxCollider2D> wall;
  Ref<BoxCollider2D> trigger;
  Ref<EdgeCollider2D> floor;
  Range() {
    // No size is given, so the spans rest on a default box of one unit: centre 5.5 gives 5 to 6.
    wall = world.Spawn("Wall", {5.5f, 0.f}).Add<BoxCollider2D>().component();
    trigger = world.Spawn("Trigger", {2.5f, 0.f}).Add<BoxCollider2D>({.isTrigger = true}).component();
    // Edge points are relative to the object, so their y of 0 lies at world y -1.
    floor = world.Spawn("Floor", {0.f, -1.f})
                .Add<EdgeCollider2D>({.points = {{-50.f, 0.f}, {50.f, 0.f}}})
                .component();
  }
};

TEST(Physics2DQueries, Rays) {
  struct Case {
    const char* name;
    Vector2 origin;
    Vector2 direction;
    float distance;
    bool hitTriggers;
    bool startInside;
    const char* expect;  // object name, or nullptr for a miss
    // Compared only when a hit is expected; the miss rows just carry 0.
    float distanceHit;
  };
  // An infinite length still has a bound: from -90000 the wall's face at 5 is 90005 away and
  // found, from -200000 it is 200005 away and missed. Distances are in world units whatever the
  // direction's length, so {7, 0} still gives 5. A zero direction is a miss, not an error. An edge
  // has no inside to start in, so a ray that begins on it reports it at 0 under either setting.
  const Case cases[] = {
      {"nearest solid, triggers skipped", {0.f, 0.f}, {1.f, 0.f}, 20.f, false, true, "Wall", 5.f},
      {"triggers when asked", {0.f, 0.f}, {1.f, 0.f}, 20.f, true, true, "Trigger", 2.f},
      {"direction normalised", {0.f, 0.f}, {7.f, 0.f}, 20.f, false, true, "Wall", 5.f},
      {"too short", {0.f, 0.f}, {1.f, 0.f}, 4.f, false, true, nullptr, 0.f},
      {"unlimited", {-90000.f, 0.f}, {1.f, 0.f}, kInf, false, true, "Wall", 90005.f},
      {"beyond the bound", {-200000.f, 0.f}, {1.f, 0.f}, kInf, false, true, nullptr, 0.f},
      {"zero length", {0.f, 0.f}, {1.f, 0.f}, 0.f, false, true, nullptr, 0.f},
      {"zero direction", {0.f, 0.f}, {0.f, 0.f}, 20.f, false, true, nullptr, 0.f},
      {"from inside, reported", {5.5f, 0.f}, {1.f, 0.f}, 20.f, false, true, "Wall", 0.f},
      {"from inside, skipped", {5.5f, 0.f}, {-1.f, 0.f}, 20.f, false, false, nullptr, 0.f},
      {"from inside a trigger, skipped", {2.5f, 0.f}, {1.f, 0.f}, 20.f, false, true, "Wall", 2.5f},
      {"down to the edge", {0.f, 0.f}, {0.f, -1.f}, kInf, false, false, "Floor", 1.f},
      {"from on the edge, setting off", {0.f, -1.f}, {0.f, -1.f}, 5.f, false, false, "Floor", 0.f},
      {"from on the edge, setting on", {0.f, -1.f}, {0.f, 1.f}, 5.f, false, true, "Floor", 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each row, with both switches set explicitly, so no row leans on a default or
    // on the row before it.
    Range r;
    Physics2D::SetQueriesHitTriggers(c.hitTriggers);
    Physics2D::SetQueriesStartInColliders(c.startInside);
    const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance);
    if (!c.expect) {
      // A miss is an empty hit: false as a condition, with a zero point and no collider.
      EXPECT_FALSE(hit);
      EXPECT_TRUE(hit.point.ExactlyEquals(Vector2::zero));
      EXPECT_FALSE(hit.collider);
      continue;
    }
    // A failed ASSERT leaves the whole test, so sceneObject is not followed on a miss.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.sceneObject->name(), c.expect);
    // Near 90005 neighbouring floats are 1/128 apart, about 0.0078, so a much tighter tolerance
    // would not allow even one rounding step.
    EXPECT_NEAR(hit.distance, c.distanceHit, 1e-2f);
  }
}

TEST(Physics2DQueries, RayHitDetails) {
  Range r;
  const RaycastHit2D hit = Physics2D::Raycast({0.f, 0.f}, {1.f, 0.f}, 10.f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.point.x, 5.f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-5f);
  // The share of the ray's length used up: 5 of 10.
  EXPECT_NEAR(hit.fraction, 0.5f, 1e-4f);
  // The wall has a collider but no Rigidbody2D.
  EXPECT_FALSE(hit.rigidbody);
  // A ray that starts inside reports its own origin as the point and its reversed unit direction
  // as the normal: {0, 2} becomes {0, 1}, then {-0, -1}.
  const RaycastHit2D inside = Physics2D::Raycast({5.5f, 0.2f}, {0.f, 2.f}, 10.f);
  EXPECT_TRUE(inside.point.ExactlyEquals(Vector2(5.5f, 0.2f)));
  EXPECT_TRUE(inside.normal.ExactlyEquals(Vector2(-0.f, -1.f)));
  // The default mask skips "Ignore Raycast"; an explicit mask does not.
  r.wall->sceneObject()->SetLayer(Physics2D::kIgnoreRaycastLayer);
  EXPECT_FALSE(Physics2D::Raycast({0.f, 0.f}, {1.f, 0.f}, 10.f));
  EXPECT_TRUE(Physics2D::Raycast({0.f, 0.f}, {1.f, 0.f}, 10.f, Physics2D::AllLayers));
  // A mask of layer 7 alone does not cover the wall's layer, so this misses too.
  EXPECT_FALSE(Physics2D::Raycast({0.f, 0.f}, {1.f, 0.f}, 10.f, 1 << 7));
}

TEST(Physics2DQueries, RaycastAllIsOrderedByDistance) {
  Range r;
  // Created last but hit first, at 1 - 0.2 = 0.8, before the trigger at 2 and the wall at 5.
  // Creation order would therefore fail the checks below.
  r.world.Spawn("Near", {1.f, 0.f}).Add<CircleCollider2D>({.radius = 0.2f});
  Physics2D::SetQueriesHitTriggers(true);
  const auto hits = Physics2D::RaycastAll({0.f, 0.f}, {1.f, 0.f}, 10.f);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].sceneObject->name(), "Near");
  EXPECT_EQ(hits[1].sceneObject->name(), "Trigger");
  EXPECT_EQ(hits[2].sceneObject->name(), "Wall");
  EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST(Physics2DQueries, QueriesSeeTransformWritesAtOnce) {
  Range r;
  // No frame runs between the move and the query. The wall now spans 3 to 4, and the expected 3
  // also needs triggers to be skipped, as the trigger's near face is at 2.
  r.wall->transform()->SetPosition({3.5f, 0.f, 0.f});
  EXPECT_NEAR(Physics2D::Raycast({0.f, 0.f}, {1.f, 0.f}).distance, 3.f, 1e-4f);
  // A parent's move moves the child's collider.
  auto parent = r.world.Spawn("Parent", {0.f, 10.f});
  // The child's position is relative to its parent: {1, 0} under {0, 10} puts it at {1, 10}, and
  // later at {1, 20}.
  parent.Child("Kid", {1.f, 0.f}).Add<BoxCollider2D>();
  EXPECT_TRUE(Physics2D::OverlapPoint({1.f, 10.f}));
  parent->transform()->SetPosition({0.f, 20.f, 0.f});
  EXPECT_FALSE(Physics2D::OverlapPoint({1.f, 10.f}));
  EXPECT_TRUE(Physics2D::OverlapPoint({1.f, 20.f}));
}

TEST(Physics2DQueries, BoxCastSkipsTheCasterWhenStartingInsideIsOff) {
  eng::testing::TestWorld world;
  auto ship = world.Spawn("Ship", {0.f, 2.f});
  ship.Add<Rigidbody2D>({.gravityScale = 0.f});
  ship.Add<CircleCollider2D>({.radius = 0.6f});
  world.Spawn("Crate", {0.f, 0.f}).Add<BoxCollider2D>();
  world.Frame();
  const Vector2 below{0.f, 1.6f};  // the detector's box starts inside the ship
  RaycastHit2D hit = Physics2D::BoxCast(below, {0.8f, 0.4f}, 0.f, {0.f, -1.f}, 2.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.sceneObject->name(), "Ship");
  // A shape that already overlaps a collider at its start hits it after no travel.
  EXPECT_EQ(hit.distance, 0.f);
  Physics2D::SetQueriesStartInColliders(false);
  hit = Physics2D::BoxCast(below, {0.8f, 0.4f}, 0.f, {0.f, -1.f}, 2.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.sceneObject->name(), "Crate");
  // The cast box's bottom starts at 1.6 - 0.2 = 1.4 and the crate's top is at 0.5, which leaves
  // 0.9 to travel.
  EXPECT_NEAR(hit.distance, 1.6f - 0.2f - 0.5f, 0.02f);
  EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
  // The switch is still off, but this circle starts clear of the crate. Its leading point is at
  // 2.5 and the crate's side at 0.5, hence 2.
  const RaycastHit2D circle = Physics2D::CircleCast({3.f, 0.f}, 0.5f, {-1.f, 0.f}, 5.f);
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle.sceneObject->name(), "Crate");
  EXPECT_NEAR(circle.distance, 2.f, 0.02f);
}

TEST(Physics2DQueries, OverlapIntoABufferOfFiveTakesTheFirstFiveByCreation) {
  eng::testing::TestWorld world;
  std::vector<Ref<Collider2D>> made;
  // Made in an order unlike their places, so the tree's order is not the creation order.
  const float xs[7] = {3.f, -2.f, 0.5f, -0.5f, 2.f, -3.f, 0.f};
  for (int i = 0; i < 7; ++i) {
    made.push_back(world.Spawn("C" + std::to_string(i), {xs[i], 0.f})
                       .Add<CircleCollider2D>({.radius = 0.3f})
                       .component());
  }
  // Outside the query circle, so it must not turn up; the seven others reach 3.3 at most and all
  // lie within 4.
  world.Spawn("Far", {50.f, 0.f}).Add<CircleCollider2D>();
  std::array<Ref<Collider2D>, 5> buffer;
  // Seven colliders match, but the result is the number written to the buffer, not the number
  // found.
  EXPECT_EQ(Physics2D::OverlapCircle({0.f, 0.f}, 4.f, buffer), 5);
  // C5 and C6 are left out although C6 sits right at the query's centre: creation order decides,
  // not nearness.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(buffer[static_cast<size_t>(i)], made[static_cast<size_t>(i)]);
  // Without a buffer the first match by creation is returned, here C0 at x 3.
  EXPECT_EQ(Physics2D::OverlapCircle({0.f, 0.f}, 4.f), made[0]);
  EXPECT_EQ(Physics2D::OverlapBox({-2.f, 0.f}, {0.2f, 0.2f}, 45.f), made[1]);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.1f}), made[2]);
  EXPECT_FALSE(Physics2D::OverlapPoint({10.f, 0.f}));
}

// Comparisons with NaN are false, so a plain range check can let it through; these calls have to
// throw instead. The casts to void drop the results on purpose.
TEST(Physics2DQueries, NonFiniteArgumentsAreRefused) {
  Range r;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW((void)Physics2D::Raycast({nan, 0.f}, {1.f, 0.f}), eng::ArgumentError);
  EXPECT_THROW((void)Physics2D::Raycast({0.f, 0.f}, {1.f, kInf}), eng::ArgumentError);
  EXPECT_THROW((void)Physics2D::Raycast({0.f, 0.f}, {1.f, 0.f}, nan), eng::ArgumentError);
  EXPECT_THROW((void)Physics2D::BoxCast({0.f, 0.f}, {nan, 1.f}, 0.f, {1.f, 0.f}), eng::ArgumentError);
  EXPECT_THROW((void)Physics2D::OverlapCircle({0.f, 0.f}, nan), eng::ArgumentError);
  EXPECT_THROW(Physics2D::SetGravity({0.f, nan}), eng::ArgumentError);
}

}  // namespace
