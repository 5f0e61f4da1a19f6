/*
 * Checks rigid bodies and colliders: defaults, force arithmetic, sleeping, pose write-back, shape
 * validation and the link between a body and the colliders below it. Tests spawn objects in a
 * fresh TestWorld, add components, and advance frames; the expected numbers assume one step of
 * 0.02 s per frame. Changes to a collider or its transform show in the next query without a frame,
 * while motion needs one. Exact comparisons are used where a value must not be touched at all, and
 * tolerances where it has been integrated.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/math/LayerMask.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using eng::BoxCollider2D;
using eng::CapsuleCollider2D;
using eng::CircleCollider2D;
using eng::Collider2D;
using eng::EdgeCollider2D;
using eng::ForceMode2D;
using eng::Physics2D;
using eng::PolygonCollider2D;
using eng::Ref;
using eng::Rigidbody2D;
using eng::RigidbodyConstraints2D;
using eng::RigidbodyType2D;
using eng::SceneObject;
using eng::Vector2;
using eng::Vector3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Rigidbody2D, TunedDefaults) {
  eng::testing::TestWorld world;
  auto o = world.Spawn("Body");
  auto body = o.Add<Rigidbody2D>().component();
  auto box = o.Add<BoxCollider2D>().component();
  EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_EQ(body->mass(), 1.f);
  EXPECT_EQ(body->drag(), 0.f);
  EXPECT_EQ(body->angularDrag(), 0.05f);
  EXPECT_EQ(body->gravityScale(), 1.f);
  EXPECT_EQ(box->friction(), 0.4f);
  EXPECT_EQ(box->bounciness(), 0.f);
  EXPECT_TRUE(Physics2D::gravity().ExactlyEquals(Vector2(0.f, -9.81f)));
  EXPECT_TRUE(Physics2D::queriesStartInColliders());
  EXPECT_FALSE(Physics2D::queriesHitTriggers());
  EXPECT_EQ(eng::LayerMask::LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(eng::LayerMask::LayerToName(5), "UI");
  // One free-fall step: v = g dt.
  world.Frame();
  // With no drag the speed after one frame is 0.1962 m/s, which also proves that a frame runs
  // exactly one step.
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 1e-5f);
}

TEST(Rigidbody2D, MassIsExplicitAndKeptAcrossShapeChanges) {
  eng::testing::TestWorld world;
  auto o = world.Spawn("Body");
  auto body = o.Add<Rigidbody2D>({.mass = 2.f, .gravityScale = 0.f}).component();
  auto box = o.Add<BoxCollider2D>({.size = {4.f, 4.f}}).component();
  // An impulse changes the velocity at once, with no frame in between: 2 / 2 = 1.
  body->AddForce({2.f, 0.f}, ForceMode2D::Impulse);
  EXPECT_NEAR(body->velocity().x, 1.f, 1e-6f);
  // A large circle and a shrunken box would change a mass derived from area. The same impulse must
  // still give 1 m/s, so the mass comes from the definition alone.
  o.Add<CircleCollider2D>({.offset = {3.f, 0.f}, .radius = 2.f});
  box->SetSize({0.1f, 0.1f});
  // Cleared so that the second impulse is measured alone; otherwise the result would be 2.
  body->SetVelocity({});
  body->AddForce({2.f, 0.f}, ForceMode2D::Impulse);
  EXPECT_NEAR(body->velocity().x, 1.f, 1e-6f);
  // A force acts over one step: dv = F / m · dt.
  body->SetVelocity({});
  body->AddForce({10.f, 0.f});
  world.Frame();
  EXPECT_NEAR(body->velocity().x, 10.f / 2.f * 0.02f, 1e-5f);
  // Zero and negative masses are raised to the minimum. NaN has no order against a minimum, so it
  // is refused with an exception instead.
  for (float bad : {0.f, -3.f}) {
    body->SetMass(bad);
    EXPECT_EQ(body->mass(), Rigidbody2D::kMinMass);
  }
  EXPECT_THROW(body->SetMass(kNaN), eng::ArgumentError);
}

TEST(Rigidbody2D, SleepsAndWakesOnAGravityScaleWrite) {
  eng::testing::TestWorld world;
  world.Spawn("Ground").Add<BoxCollider2D>({.size = {10.f, 1.f}});
  // The ground's top is at 0.5 and the unit box reaches down to 0.5, so the ore starts in contact
  // and only has to settle.
  auto o = world.Spawn("Ore", {0.f, 1.f});
  auto body = o.Add<Rigidbody2D>().component();
  o.Add<BoxCollider2D>();
  EXPECT_TRUE(world.RunUntil([&] { return body->IsSleeping(); }, 300));
  const float y = o->transform()->position().y;
  world.Frames(5);
  // Compared exactly: a sleeping body must not drift, not even by rounding during write-back.
  EXPECT_EQ(o->transform()->position().y, y);
  // The new gravity would have no effect on a body that stayed asleep, so the write has to wake
  // it.
  body->SetGravityScale(0.2f);
  EXPECT_TRUE(body->IsAwake());
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  // Writing a velocity wakes the body too. One step then lifts it by about 3 · 0.02 = 0.06 m, less
  // a tiny gravity share.
  body->SetVelocity({0.f, 3.f});
  EXPECT_TRUE(body->IsAwake());
  world.Frame();
  EXPECT_GT(o->transform()->position().y, y);
}

TEST(Rigidbody2D, WritesBackOnlyTheFlatPose) {
  eng::testing::TestWorld world;
  // The depth of −0.4 and the half turn about y have no place in a 2D pose, so write-back must
  // keep them while x, y and the z turn change.
  auto o = world.Spawn("Bullet", {0.f, 0.f, -0.4f}).Euler({0.f, 180.f, 30.f});
  auto body = o.Add<Rigidbody2D>({.gravityScale = 0.f}).component();
  o.Add<BoxCollider2D>();
  body->SetVelocity({1.f, 2.f});
  body->SetAngularVelocity(90.f);
  world.Frames(10);
  const Vector3 p = o->transform()->position();
  // Ten steps make 0.2 s, so velocity (1, 2) gives (0.2, 0.4).
  EXPECT_NEAR(p.x, 0.2f, 1e-4f);
  EXPECT_NEAR(p.y, 0.4f, 1e-4f);
  EXPECT_EQ(p.z, -0.4f);
  const Vector3 e = o->transform()->eulerAngles();
  EXPECT_NEAR(e.y, 180.f, 1e-3f);
  // Angular drag 0.05 slows the turn a little each step.
  float turned = 0.f;
  float w = 90.f;
  // Repeats the damping in the same order as the simulation: the speed is divided by 1.001 first
  // and the turn is added after. The sum ends slightly below the undamped 18 degrees.
  for (int i = 0; i < 10; ++i) {
    w /= 1.f + 0.02f * 0.05f;
    turned += w * 0.02f;
  }
  EXPECT_NEAR(e.z, 30.f + turned, 1e-2f);
  EXPECT_NEAR(body->rotation(), 30.f + turned, 1e-2f);
  // The same damping in closed form, ten divisions by 1.001.
  EXPECT_NEAR(body->angularVelocity(), 90.f * std::pow(1.f / (1.f + 0.02f * 0.05f), 10.f), 1e-2f);
}

TEST(Collider2D, ATurnedObjectsColliderIgnoresTurnsAboutXAndY) {
  eng::testing::TestWorld world;
  // A true half turn about y would mirror the offset to x = −2; the collider has to stay at +2.
  world.Spawn("Facing", {0.f, 0.f}).Euler({0.f, 180.f, 0.f}).Add<BoxCollider2D>({.offset = {2.f, 0.f}});
  EXPECT_TRUE(Physics2D::OverlapPoint({2.f, 0.f}));
  EXPECT_FALSE(Physics2D::OverlapPoint({-2.f, 0.f}));
  world.Spawn("Tilted", {0.f, 5.f}).Euler({60.f, 0.f, 90.f}).Add<BoxCollider2D>({.offset = {1.f, 0.f}});
  // The quarter turn about z carries the offset (1, 0) to (0, 1), so the box is centred at (0, 6).
  EXPECT_TRUE(Physics2D::OverlapPoint({0.f, 6.f}));  // the z turn applies
}

TEST(Collider2D, UsesTheLossyScaleAndDropsAtNearZeroScale) {
  eng::testing::TestWorld world;
  auto parent = world.Spawn("Parent").Scale({2.f, 3.f, 1.f});
  auto child = parent.Child("Box");
  // The parent's scale applies to offset and size alike: the centre moves to x = 2, and the box
  // spans 1 to 3 in x and −1.5 to 1.5 in y.
  auto box = child.Add<BoxCollider2D>({.offset = {1.f, 0.f}}).component();
  EXPECT_TRUE(Physics2D::OverlapPoint({2.9f, 1.4f}));
  EXPECT_FALSE(Physics2D::OverlapPoint({3.1f, 0.f}));
  // A shape this small is dropped silently, but the component lives on and gets its shape back
  // once the scale grows.
  child->transform()->SetLocalScale({1e-6f, 1e-6f, 1.f});
  EXPECT_FALSE(Physics2D::OverlapPoint({0.f, 0.f}));
  EXPECT_EQ(box->shapeCount(), 0);
  child->transform()->SetLocalScale({0.5f, 0.5f, 1.f});
  // The combined scale is now (1, 1.5), which puts the centre at x = 1 and gives the bounds
  // checked below.
  EXPECT_TRUE(Physics2D::OverlapPoint({1.f, 0.f}));
  EXPECT_EQ(box->shapeCount(), 1);
  EXPECT_TRUE(world.log().Texts(eng::LogType::Warning).empty());
  const eng::Bounds b = box->bounds();
  EXPECT_NEAR(b.size().x, 1.f, 1e-4f);
  EXPECT_NEAR(b.size().y, 1.5f, 1e-4f);
}

TEST(Collider2D, ShapesAreCheckedBeforeTheSimulation) {
  // Each case adds one collider and states how many shapes must survive validation and whether a
  // warning is logged. A shape that can't be built yields zero pieces and a warning, not an
  // exception.
  struct Case {
    const char* name;
    std::function<Ref<Collider2D>(eng::ObjectBuilder&)> add;
    int pieces;
    bool warns;
  };
  // The corner at (1, 1) turns inwards, so one convex piece can't cover the outline and two are
  // needed.
  const std::vector<Vector2> lShape{{0.f, 0.f}, {2.f, 0.f}, {2.f, 1.f}, {1.f, 1.f}, {1.f, 2.f}, {0.f, 2.f}};
  std::vector<Vector2> circle;
  // The twelve corners form a convex outline, yet two pieces are expected: a single piece can't
  // hold that many corners.
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / 12.f;
    circle.push_back({std::cos(a), std::sin(a)});
  }
  const Case cases[] = {
      {"box", [](eng::ObjectBuilder& o) { return o.Add<BoxCollider2D>().component(); }, 1, false},
      {"zero box",
       [](eng::ObjectBuilder& o) {
         return o.Add<BoxCollider2D>({.size = {0.f, 1.f}}).component();
       },
       0, true},
      {"negative box",
       [](eng::ObjectBuilder& o) {
         return o.Add<BoxCollider2D>({.size = {-1.f, 1.f}}).component();
       },
       0, true},
      {"NaN box",
       [](eng::ObjectBuilder& o) {
         return o.Add<BoxCollider2D>({.size = {kNaN, 1.f}}).component();
       },
       0, true},
      {"NaN offset",
       [](eng::ObjectBuilder& o) {
         return o.Add<CircleCollider2D>({.offset = {kNaN, 0.f}}).component();
       },
       0, true},
      {"negative radius",
       [](eng::ObjectBuilder& o) { return o.Add<CircleCollider2D>({.radius = -1.f}).component(); }, 0, true},
      {"capsule compound", [](eng::ObjectBuilder& o) { return o.Add<CapsuleCollider2D>().component(); }, 3,
       false},
      {"round capsule",
       [](eng::ObjectBuilder& o) {
         // With width equal to height there is no straight part between the round ends, so a
         // single piece replaces the three of the default capsule.
         return o.Add<CapsuleCollider2D>({.size = {1.f, 1.f}}).component();
       },
       1, false},
      {"concave path",
       [&](eng::ObjectBuilder& o) { return o.Add<PolygonCollider2D>({.points = lShape}).component(); }, 2,
       false},
      {"twelve corners",
       [&](eng::ObjectBuilder& o) { return o.Add<PolygonCollider2D>({.points = circle}).component(); }, 2,
       false},
      {"two distinct points",
       [](eng::ObjectBuilder& o) {
         // Dropping the repeated points leaves (0, 0) and (1, 0), which enclose no area.
         return o.Add<PolygonCollider2D>({.points = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}, {0.f, 0.f}}})
             .component();
       },
       0, true},
      {"collinear points",
       [](eng::ObjectBuilder& o) {
         // The three points are distinct, but they lie on one line and again enclose nothing.
         return o.Add<PolygonCollider2D>({.points = {{0.f, 0.f}, {1.f, 0.f}, {2.f, 0.f}}}).component();
       },
       0, true},
      {"edge chain",
       [](eng::ObjectBuilder& o) {
         // Four points would give three segments; the repeated (1, 0) makes one of zero length,
         // which is left out.
         return o.Add<EdgeCollider2D>({.points = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}, {2.f, 1.f}}})
             .component();
       },
       2, false},
      {"edge of one point",
       [](eng::ObjectBuilder& o) {
         return o.Add<EdgeCollider2D>({.points = {{0.f, 0.f}}}).component();
       },
       0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps one case's warnings out of the next one's log.
    eng::testing::TestWorld world;
    auto o = world.Spawn("Shape");
    o.Add<Rigidbody2D>();
    Ref<Collider2D> col = c.add(o);
    // Read before any frame, so validation has to happen while the collider is being added.
    EXPECT_EQ(col->shapeCount(), c.pieces);
    EXPECT_EQ(!world.log().Texts(eng::LogType::Warning).empty(), c.warns);
    world.Frames(3);  // steps and queries take whatever survived
    (void)Physics2D::Raycast({-5.f, 0.5f}, {1.f, 0.f});
  }
}

TEST(Rigidbody2D, NonFiniteWritesAreRefused) {
  eng::testing::TestWorld world;
  auto body = world.Spawn("Body").Add<Rigidbody2D>().component();
  EXPECT_THROW(body->SetPosition({kNaN, 0.f}), eng::ArgumentError);
  EXPECT_THROW(body->SetVelocity({0.f, std::numeric_limits<float>::infinity()}), eng::ArgumentError);
  EXPECT_THROW(body->SetAngularVelocity(kNaN), eng::ArgumentError);
  EXPECT_THROW(body->AddForce({kNaN, 0.f}), eng::ArgumentError);
  EXPECT_THROW(body->SetGravityScale(kNaN), eng::ArgumentError);
  // A transform written with NaN keeps the body where it was.
  body->transform()->SetPosition({kNaN, 0.f, 0.f});
  world.Frame();
  // The transform accepts the NaN without throwing; the frame's physics sync refuses it and logs a
  // warning instead.
  EXPECT_TRUE(std::isfinite(body->position().x));
  EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, "not finite"));
}

TEST(Rigidbody2D, ConstraintsAndTypes) {
  eng::testing::TestWorld world;
  // Bodies stand 10 m apart so they never meet. Each is given its motion before the constraint or
  // type is applied, so those calls have to deal with a body already moving and turning.
  auto make = [&](const char* name, float x) {
    auto o = world.Spawn(name, {x, 0.f});
    auto b = o.Add<Rigidbody2D>().component();
    o.Add<BoxCollider2D>();
    b->SetVelocity({1.f, 0.f});
    b->SetAngularVelocity(45.f);
    return b;
  };
  auto freezeX = make("FreezeX", 0.f);
  freezeX->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
  auto freezeY = make("FreezeY", 10.f);
  freezeY->SetConstraints(RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation);
  auto kinematic = make("Kinematic", 20.f);
  kinematic->SetIsKinematic(true);
  auto still = make("Static", 30.f);
  still->SetBodyType(RigidbodyType2D::Static);
  world.Frames(25);
  EXPECT_NEAR(freezeX->position().x, 0.f, 1e-3f);
  // Half a second of free fall is over 1.2 m, so only x is held.
  EXPECT_LT(freezeX->position().y, -1.f);
  EXPECT_NEAR(freezeY->position().y, 0.f, 1e-3f);
  // The frozen y axis leaves x free: 1 m/s for 25 steps of 0.02 s is 0.5 m.
  EXPECT_NEAR(freezeY->position().x, 10.5f, 1e-2f);
  EXPECT_EQ(freezeY->rotation(), 0.f);
  // A kinematic body keeps its velocity but ignores gravity, hence the exact zero in y.
  EXPECT_NEAR(kinematic->position().x, 20.5f, 1e-4f);
  EXPECT_EQ(kinematic->position().y, 0.f);
  EXPECT_TRUE(still->position().ExactlyEquals(Vector2(30.f, 0.f)));
  // Turning static drops the velocity it was given.
  EXPECT_TRUE(still->velocity().ExactlyEquals(Vector2::zero));
}

// Several bodies tumbling onto shapes of every kind, sampled bit for bit.
std::vector<uint32_t> Replay() {
  eng::testing::TestWorld world;
  world.Spawn("Ground").Add<EdgeCollider2D>({.points = {{-20.f, 0.f}, {20.f, -2.f}}});
  world.Spawn("Ramp", {3.f, 2.f}).Euler({0.f, 0.f, 20.f}).Add<BoxCollider2D>({.size = {4.f, 0.5f}});
  std::vector<Ref<Rigidbody2D>> bodies;
  // The column follows i % 4 and the shape i % 3, so twelve bodies bring each shape into each
  // column once.
  for (int i = 0; i < 12; ++i) {
    auto o =
        world.Spawn("B" + std::to_string(i), {static_cast<float>(i % 4) - 1.f, 4.f + static_cast<float>(i)});
    bodies.push_back(o.Add<Rigidbody2D>({.mass = 1.f + static_cast<float>(i) * 0.1f}).component());
    if (i % 3 == 0) o.Add<CircleCollider2D>({.radius = 0.4f});
    if (i % 3 == 1) o.Add<CapsuleCollider2D>();
    if (i % 3 == 2) o.Add<PolygonCollider2D>({.points = {{0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.3f}, {0.f, 1.f}}});
  }
  std::vector<uint32_t> out;
  for (int f = 0; f < 150; ++f) {
    world.Frame();
    // Samples the last frame of each ten: 15 samples of 12 bodies with 3 values, 540 in all.
    if (f % 10 != 9) continue;
    for (const auto& b : bodies) {
      // Comparing the bits also catches differences that float equality hides, such as 0 against
      // −0.
      out.push_back(std::bit_cast<uint32_t>(b->position().x));
      out.push_back(std::bit_cast<uint32_t>(b->position().y));
      out.push_back(std::bit_cast<uint32_t>(b->rotation()));
    }
  }
  return out;
}

// Both runs share one process, so state left over from the first world would show up as a
// mismatch.
TEST(Rigidbody2D, ReplaysBitForBit) { EXPECT_EQ(Replay(), Replay()); }

TEST(Rigidbody2D, ACopiedTemplateCarriesItsBody) {
  eng::testing::TestWorld world;
  world.RegisterTemplate("Ores/Ore", [](eng::ObjectBuilder& b) {
    b.Add<Rigidbody2D>({.gravityScale = 0.5f});
    b.Child("Shell", {0.f, 0.25f}).Add<CircleCollider2D>({.radius = 0.25f});
  });
  auto first = world->InstantiateTemplate("Ores/Ore");
  auto second = world->InstantiateTemplate("Ores/Ore");
  // Moved before the first frame; at the same spot the two circles would overlap and push each
  // other away, spoiling the fall.
  second->transform()->SetPosition({5.f, 0.f, 0.f});
  auto body = first->GetComponent<Rigidbody2D>();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->gravityScale(), 0.5f);
  world.Frames(10);
  // Ten steps at half gravity: 9.81 · 0.5 · 0.2 = 0.981.
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.5f * 0.2f, 1e-4f);
  // The circle sits on the child, yet it belongs to the body on the root.
  EXPECT_EQ(body->GetAttachedColliders().size(), 1u);
  EXPECT_NEAR(second->transform()->position().x, 5.f, 1e-6f);
  EXPECT_TRUE(Physics2D::OverlapPoint({5.f, second->transform()->position().y + 0.25f}));
  // The template itself never takes part.
  EXPECT_EQ(world->LoadTemplate("Ores/Ore")->GetComponentInChildren<CircleCollider2D>(true)->shapeCount(), 0);
}

TEST(Rigidbody2D, AddingABodyAdoptsTheCollidersBelow) {
  eng::testing::TestWorld world;
  auto o = world.Spawn("Crate", {0.f, 5.f});
  auto shell = o.Child("Shell").Add<BoxCollider2D>().component();
  EXPECT_FALSE(shell->attachedRigidbody());
  // The collider existed first, so adding the body has to search the children and attach what it
  // finds.
  auto body = o->AddComponent<Rigidbody2D>();
  EXPECT_EQ(shell->attachedRigidbody(), body);
  world.Frames(5);
  EXPECT_LT(o->transform()->position().y, 5.f);
  eng::Object::DestroyImmediate(body.get());
  EXPECT_FALSE(shell->attachedRigidbody());
  // Losing the body must not lose the shape: the collider goes on without a body.
  EXPECT_EQ(shell->shapeCount(), 1);
}

}  // namespace
