/*
 * Checks 3D physics from the bottom up: distance and ray routines on bare shapes, then contact
 * events, body motion and world queries. Contact tests spawn objects, attach a recorder, run
 * frames and compare the strings gathered since the last drain, so a forgotten drain would leak
 * old events into the next comparison. Some results are read without running a frame, which pins
 * down what takes effect at once. Physics settings are global, so the fixture resets them around
 * each test. Expected motion is worked out from a step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Contacts2D.h"
#include "engine/physics/Contacts3D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes3D.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using eng::BoxCollider;
using eng::CapsuleCollider;
using eng::Collider;
using eng::ForceMode;
using eng::Physics;
using eng::Quaternion;
using eng::RaycastHit;
using eng::Ref;
using eng::Rigidbody;
using eng::RigidbodyConstraints;
using eng::SceneObject;
using eng::SphereCollider;
using eng::Vector3;
using physics_test::Events;

// Entries read "<Step> <other object>", e.g. "HitBegin3D Ground".
class Recorder3D : public eng::Behaviour {
 public:
  std::vector<std::string> events;
  // Set by begin events alone, so a later stay leaves the data of the first contact in place.
  eng::Hit3D lastHit;
  // Set by begin and stay but not by end, so after an end it still describes the last overlap
  // seen.
  eng::Overlap3D lastOverlap;
  std::function<void(const eng::Overlap3D&)> onOverlapBegin;

  // Hands the list over and leaves it empty, so a second call with no frame in between returns
  // nothing.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

 protected:
  void OnHitBegin3D(const eng::Hit3D& h) override {
    lastHit = h;
    Add("HitBegin3D", h);
  }
  void OnHitStay3D(const eng::Hit3D& h) override { Add("HitStay3D", h); }
  void OnHitEnd3D(const eng::Hit3D& h) override { Add("HitEnd3D", h); }
  void OnOverlapBegin3D(const eng::Overlap3D& o) override {
    lastOverlap = o;
    Add("OverlapBegin3D", o);
    if (onOverlapBegin) onOverlapBegin(o);
  }
  void OnOverlapStay3D(const eng::Overlap3D& o) override {
    lastOverlap = o;
    Add("OverlapStay3D", o);
  }
  void OnOverlapEnd3D(const eng::Overlap3D& o) override { Add("OverlapEnd3D", o); }
  // The 2D steps, to show the order between the layers.
  void OnHitBegin(const eng::Hit2D& h) override {
    // Goes into the same list as the 3D events, which is what makes their relative order visible.
    events.push_back("HitBegin " + (h.sceneObject ? h.sceneObject->name() : std::string("<gone>")));
  }

 private:
  // Hits pass through here too, as Hit3D converts to Overlap3D. The object reference can be empty
  // when an end event arrives, for example after the other object was destroyed; "<gone>" then
  // stands in and no empty reference is followed.
  void Add(const char* step, const eng::Overlap3D& o) {
    events.push_back(std::string(step) + " " +
                     (o.sceneObject ? o.sceneObject->name() : std::string("<gone>")));
  }
};

class Physics3D : public ::testing::Test {
 protected:
  // Reset before as well as after, in case a test outside this fixture left settings changed.
  void SetUp() override { Physics::ResetSettings(); }
  void TearDown() override { Physics::ResetSettings(); }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---------------------------------------------------------------- geometry

eng::detail::Shape3D Sphere(Vector3 c, float r) { return eng::detail::PointShape(c, r); }

// The core is the segment from a to b with the radius added around it, so the length from tip to
// tip is |b - a| + 2r: ends at y = -1 and 1 with r = 0.5 give 3.
eng::detail::Shape3D Capsule(Vector3 a, Vector3 b, float r) {
  eng::detail::Shape3D s;
  s.kind = eng::detail::Shape3D::Kind::Capsule;
  s.a = a;
  s.b = b;
  s.radius = r;
  return s;
}

// A box has no core segment, so both end points take the centre. The axes are the unit vectors
// turned by q, and half holds half the edge lengths: {1, 1, 1} is a cube of side 2. The radius
// keeps its default, which has to be 0 for the witness point check to add up.
eng::detail::Shape3D Box(Vector3 c, Vector3 half, Quaternion q = Quaternion::identity) {
  eng::detail::Shape3D s;
  s.kind = eng::detail::Shape3D::Kind::Box;
  s.a = s.b = c;
  s.axes[0] = q * Vector3::right;
  s.axes[1] = q * Vector3::up;
  s.axes[2] = q * Vector3::forward;
  s.half = half;
  return s;
}

TEST_F(Physics3D, OneDistanceRoutineServesEveryShapePair) {
  const float s2 = std::sqrt(2.f);
  const Quaternion turned = Quaternion::Euler(0.f, 0.f, 45.f);
  struct Case {
    const char* name;
    eng::detail::Shape3D a, b;
    // Distance between the surfaces, with both radii already taken off; zero or less means
    // touching or overlapping.
    float gap;
  };
  // Two cases worked through: the corner sphere is √3 from the corner (1, 1, 1), less its radius
  // 0.5. The box turned by 45 degrees about z points a corner √2 along x, and the other box starts
  // at 3 - 0.5 = 2.5, so 2.5 - √2 remains. The crossed capsules pass 1 apart in z, less 2 × 0.1.
  const Case cases[] = {
      {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({3, 0, 0}, 0.5f), 1.5f},
      {"spheres overlapping", Sphere({0, 0, 0}, 1), Sphere({1, 0, 0}, 0.5f), -0.5f},
      {"sphere facing a box", Sphere({0, 3, 0}, 1), Box({0, 0, 0}, {1, 1, 1}), 1.f},
      {"sphere at a box corner", Sphere({2, 2, 2}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), std::sqrt(3.f) - 0.5f},
      {"sphere centre inside a box", Sphere({0.2f, 0, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), -0.5f},
      {"turned box corner towards a box", Box({0, 0, 0}, {1, 1, 1}, turned),
       Box({3, 0, 0}, {0.5f, 0.5f, 0.5f}), 2.5f - s2},
      {"boxes overlapping", Box({0, 0, 0}, {1, 1, 1}), Box({1.5f, 0.5f, 0}, {1, 1, 1}), 0.f},
      {"capsule beside a sphere", Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), Sphere({2, 0.5f, 0}, 0.5f), 1.f},
      {"capsule end towards a sphere", Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), Sphere({0, 3, 0}, 0.5f), 1.f},
      {"parallel capsules", Capsule({0, -1, 0}, {0, 1, 0}, 0.25f), Capsule({1, 0, 0}, {1, 2, 0}, 0.25f),
       0.5f},
      {"crossed capsules", Capsule({-1, 0, 0}, {1, 0, 0}, 0.1f), Capsule({0, -1, 1}, {0, 1, 1}, 0.1f), 0.8f},
      {"capsule over a box", Capsule({-1, 2, 0}, {1, 2, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::detail::Distance3D d = eng::detail::ConvexDistance(c.a, c.b);
    // Separated shapes must match the exact gap. For the rest only the sign is checked, so the
    // negative numbers in the table are not compared as penetration depths. The overlapping flag
    // is left unchecked there as well: two spheres can overlap while their cores, the centres, are
    // still 1 apart.
    if (c.gap > 0.f) {
      EXPECT_NEAR(d.gap, c.gap, 1e-4f);
      EXPECT_FALSE(d.overlapping);
      // Witness points lie on the cores, the gap apart with both radii.
      EXPECT_NEAR((d.pointB - d.pointA).magnitude(), c.gap + c.a.radius + c.b.radius, 1e-4f);
    } else {
      EXPECT_LE(d.gap, 1e-5f);
    }
    // Swapping the arguments must not change the gap, so a caller need not care which shape of a
    // pair comes first.
    const eng::detail::Distance3D back = eng::detail::ConvexDistance(c.b, c.a);
    EXPECT_NEAR(back.gap, d.gap, 1e-4f);
  }
}

TEST_F(Physics3D, RaysEnterEveryShapeAtItsSurface) {
  const Quaternion turned = Quaternion::Euler(0.f, 0.f, 45.f);
  struct Case {
    const char* name;
    eng::detail::Shape3D shape;
    Vector3 origin, direction;
    bool hit;
    float distance;
    // Zero means the normal is not compared; distance and normal are both ignored when no hit is
    // expected.
    Vector3 normal;
  };
  const float s2 = std::sqrt(2.f);
  // The rays are 10 long. The capsule's side lies at 3 - 0.5 = 2.5 and its cap at 2 - 0.5 = 1.5. A
  // ray that starts inside hits at distance 0 with a normal facing back along the ray. The turned
  // box is met on an edge at 5 - √2, where two faces join and no single normal is the right one,
  // so that normal stays zero.
  const Case cases[] = {
      {"sphere", Sphere({5, 0, 0}, 1), {0, 0, 0}, {1, 0, 0}, true, 4.f, {-1, 0, 0}},
      {"sphere missed", Sphere({5, 2, 0}, 1), {0, 0, 0}, {1, 0, 0}, false, 0.f, {}},
      {"sphere behind", Sphere({-5, 0, 0}, 1), {0, 0, 0}, {1, 0, 0}, false, 0.f, {}},
      {"box face", Box({0, -5, 0}, {1, 1, 1}), {0.5f, 0, 0}, {0, -1, 0}, true, 4.f, {0, 1, 0}},
      {"turned box edge", Box({5, 0, 0}, {1, 1, 1}, turned), {0, 0, 0}, {1, 0, 0}, true, 5.f - s2, {}},
      {"capsule side", Capsule({3, -1, 0}, {3, 1, 0}, 0.5f), {0, 0.5f, 0}, {1, 0, 0}, true, 2.5f, {-1, 0, 0}},
      {"capsule cap", Capsule({0, 2, 0}, {0, 4, 0}, 0.5f), {0, 0, 0}, {0, 1, 0}, true, 1.5f, {0, -1, 0}},
      {"start inside", Box({0, 0, 0}, {1, 1, 1}), {0.5f, 0, 0}, {0, 0, 1}, true, 0.f, {0, 0, -1}},
      {"beyond the length", Sphere({50, 0, 0}, 1), {0, 0, 0}, {1, 0, 0}, false, 0.f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::detail::RayHit3D r;
    // A wrong hit flag ends the whole test here, since the result fields would mean nothing in the
    // checks that follow.
    ASSERT_EQ(eng::detail::RayCast(c.shape, c.origin, c.direction, 10.f, r), c.hit);
    if (!c.hit) continue;
    EXPECT_NEAR(r.distance, c.distance, 1e-5f);
    if (c.normal != Vector3::zero) ExpectNear(r.normal, c.normal);
  }
}

// ---------------------------------------------------------------- contacts

// A box lying on the ground (solid), or floating inside a trigger area; nothing falls.
struct Touching {
  // Declared first so that it is destroyed last, after the references to its objects.
  eng::testing::TestWorld world;
  Ref<SceneObject> mover, ground;
  Ref<Rigidbody> body;
  Ref<BoxCollider> moverBox, groundBox;
  Ref<Recorder3D> rec;

  // The ground's top is at 0.5. A solid mover at 0.9 with a box one unit tall reaches down to 0.4
  // and so overlaps by 0.1; a trigger mover sits at the ground's centre. Gravity is off, so the
  // pair changes only through what a case does to it.
  explicit Touching(bool trigger) {
    auto g = world.Spawn("Ground");
    groundBox = g.Add<BoxCollider>({.size = {10.f, 1.f, 10.f}, .isTrigger = trigger}).component();
    ground = g.ref();
    auto m = world.Spawn("Mover", {0.f, trigger ? 0.f : 0.9f, 0.f});
    body = m.Add<Rigidbody>({.useGravity = false}).component();
    moverBox = m.Add<BoxCollider>().component();
    rec = m.Add<Recorder3D>().component();
    mover = m.ref();
  }
};

TEST_F(Physics3D, BeginStayEndUnderChangesFollowThe2DRules) {
  struct Case {
    const char* name;
    bool trigger;
    std::function<void(Touching&)> act;
    // Events expected in the first and in the second frame after act.
    Events next, later;
  };
  // A pair that stops qualifying gets one end event and then silence, and this holds even when the
  // receiver itself was deactivated. A change of kind, such as solid to trigger, ends the old
  // contact and begins a new one in the same step. Destroying just the collider leaves the object
  // alive, so its name is still reported; destroying the object yields "<gone>". A kinematic body
  // keeps its trigger pair but loses its hit with a static collider.
  const Case cases[] = {
      {"disable collider",
       false,
       [](Touching& t) { t.moverBox->SetEnabled(false); },
       {"HitEnd3D Ground"},
       {}},
      {"disable trigger",
       true,
       [](Touching& t) { t.groundBox->SetEnabled(false); },
       {"OverlapEnd3D Ground"},
       {}},
      {"disable and re-enable between steps",
       false,
       [](Touching& t) {
         // Switching off forgets the contact, so the next step reports an end and a new begin
         // although the boxes never moved apart.
         t.moverBox->SetEnabled(false);
         t.moverBox->SetEnabled(true);
       },
       {"HitEnd3D Ground", "HitBegin3D Ground"},
       {"HitStay3D Ground"}},
      {"disable body", false, [](Touching& t) { t.body->SetEnabled(false); }, {"HitEnd3D Ground"}, {}},
      {"deactivate the mover",
       false,
       [](Touching& t) { t.mover->SetActive(false); },
       {"HitEnd3D Ground"},
       {}},
      {"destroy the ground collider",
       false,
       [](Touching& t) { eng::Object::DestroyImmediate(t.groundBox.get()); },
       {"HitEnd3D Ground"},
       {}},
      {"destroy the ground object",
       true,
       [](Touching& t) { eng::Object::DestroyImmediate(t.ground.get()); },
       {"OverlapEnd3D <gone>"},
       {}},
      {"layer the matrix forbids",
       false,
       [](Touching& t) {
         // The setting is global and lasts for the remaining cases, which does no harm because
         // their freshly spawned grounds are not on layer 8.
         Physics::IgnoreLayerCollision(0, 8);
         t.ground->SetLayer(8);
       },
       {"HitEnd3D Ground"},
       {}},
      {"trigger flip",
       false,
       [](Touching& t) { t.groundBox->SetIsTrigger(true); },
       {"HitEnd3D Ground", "OverlapBegin3D Ground"},
       {"OverlapStay3D Ground"}},
      {"kinematic trigger pair kept",
       true,
       [](Touching& t) { t.body->SetIsKinematic(true); },
       {"OverlapStay3D Ground"},
       {"OverlapStay3D Ground"}},
      {"kinematic against a static collider",
       false,
       [](Touching& t) { t.body->SetIsKinematic(true); },
       {"HitEnd3D Ground"},
       {}},
      {"moved apart by its transform",
       false,
       [](Touching& t) {
         t.mover->transform()->SetPosition({0.f, 3.f, 0.f});
       },
       {"HitEnd3D Ground"},
       {}},
      {"size change keeps a touching pair",
       true,
       [](Touching& t) {
         // The smaller box spans -0.25 to 0.25, still inside the ground's -0.5 to 0.5, so the
         // contact must go on as a stay and not restart.
         t.moverBox->SetSize({0.5f, 0.5f, 0.5f});
       },
       {"OverlapStay3D Ground"},
       {"OverlapStay3D Ground"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Touching t(c.trigger);
    const std::string kind = c.trigger ? "Overlap" : "Hit";
    // Two frames establish the contact first, a begin and then a stay, so that what follows can be
    // put down to act alone.
    t.world.Frame();
    EXPECT_EQ(t.rec->Take(), Events{kind + "Begin3D Ground"});
    t.world.Frame();
    EXPECT_EQ(t.rec->Take(), Events{kind + "Stay3D Ground"});
    c.act(t);
    t.world.Frame();
    EXPECT_EQ(t.rec->Take(), c.next);
    t.world.Frame();
    EXPECT_EQ(t.rec->Take(), c.later);
  }
}

// Water covers x from 4 to 6. With the ship at 4, the hull's sphere overlaps it; back at 0 the
// sphere reaches only x = 0.5. The overlap is reported both to the object that owns the body and
// to the child that owns the collider.
TEST_F(Physics3D, TriggerStaysAndEndsOnAKinematicChildCollider) {
  eng::testing::TestWorld world;
  auto water = world.Spawn("Water", {5.f, 0.f, 0.f}).Tag("Water");
  water.Add<BoxCollider>({.size = {2.f, 2.f, 2.f}, .isTrigger = true});
  auto ship = world.Spawn("Ship");
  auto body = ship.Add<Rigidbody>({.isKinematic = true}).component();
  auto shipRec = ship.Add<Recorder3D>().component();
  auto hull = ship.Child("Hull", {0.f, 0.5f, 0.f});
  auto hullSphere = hull.Add<SphereCollider>().component();
  auto hullRec = hull.Add<Recorder3D>().component();
  hullRec->SetEnabled(false);  // disabled components still get contact steps
  // The hull has no body of its own, so its collider belongs to the one on its parent.
  EXPECT_EQ(hullSphere->attachedRigidbody(), body);

  world.Frame();
  EXPECT_TRUE(shipRec->Take().empty());
  ship->transform()->SetPosition({4.f, 0.f, 0.f});  // game code moves the ship
  // Two frames, so the lists hold one begin followed by one stay.
  world.Frames(2);
  EXPECT_EQ(shipRec->Take(), (Events{"OverlapBegin3D Water", "OverlapStay3D Water"}));
  EXPECT_EQ(hullRec->Take(), (Events{"OverlapBegin3D Water", "OverlapStay3D Water"}));
  EXPECT_TRUE(shipRec->lastOverlap.CompareTag("Water"));
  // The "other" fields name the receiver's own side, here the hull's sphere and the ship's body,
  // while the tag and the plain rigidbody field describe the water. Water has no body, so that
  // field is empty.
  EXPECT_EQ(shipRec->lastOverlap.otherCollider, hullSphere);
  EXPECT_EQ(shipRec->lastOverlap.otherRigidbody, body);
  EXPECT_FALSE(shipRec->lastOverlap.rigidbody);
  EXPECT_EQ(ship->transform()->position(), (Vector3{4.f, 0.f, 0.f}));  // kinematic: not pushed or moved

  ship->transform()->SetPosition({0.f, 0.f, 0.f});
  world.Frame();
  EXPECT_EQ(shipRec->Take(), Events{"OverlapEnd3D Water"});
  EXPECT_EQ(hullRec->Take(), Events{"OverlapEnd3D Water"});
  world.Frame();
  EXPECT_TRUE(shipRec->Take().empty());
}

// What a level object does when first touched: stop being a trigger and fall in the x-y plane.
class FallWhenTouched : public eng::Behaviour {
 public:
  // Empty until the first overlap; the test goes on only once it is set.
  Ref<Rigidbody> added;

 protected:
  // Changes the collider and adds a body from within a contact event, while the step is still
  // running. The new body first moves in the next step.
  void OnOverlapBegin3D(const eng::Overlap3D&) override {
    GetComponent<BoxCollider>()->SetIsTrigger(false);
    added = sceneObject()->AddComponent<Rigidbody>();
    // Leaves x and y movement and rotation about z free, which is motion within the x-y plane.
    added->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationY);
  }
};

TEST_F(Physics3D, ATriggerTurnedSolidWithAnAddedBodyFallsWithFrozenZ) {
  eng::testing::TestWorld world;
  auto rock = world.Spawn("Rock", {0.f, 10.f, 2.f});
  rock.Add<BoxCollider>({.isTrigger = true});
  auto fall = rock.Add<FallWhenTouched>().component();
  auto rockRec = rock.Add<Recorder3D>().component();
  // The sphere's bottom is at 10.4 and the rock's top at 10.5, so they overlap from the first
  // frame.
  auto ship = world.Spawn("Ship", {0.f, 10.9f, 2.f});
  ship.Add<Rigidbody>({.isKinematic = true});
  ship.Add<SphereCollider>();

  world.Frame();
  EXPECT_EQ(rockRec->Take(), Events{"OverlapBegin3D Ship"});
  ASSERT_TRUE(fall->added);
  fall->added->SetVelocity({1.f, 0.f, 3.f});  // the z part is frozen away
  fall->added->SetAngularVelocity({90.f, 90.f, 90.f});
  // Read before any frame runs: the frozen part is already gone, not merely ignored while
  // stepping.
  EXPECT_EQ(fall->added->velocity(), (Vector3{1.f, 0.f, 0.f}));
  // One step moves the rock 0.02 along x and about 0.004 down, so it still overlaps the ship and
  // the change of kind shows as an end and a begin.
  world.Frame();
  // The overlap ends and the pair begins again as a hit (the body moved 2 cm down only).
  EXPECT_EQ(rockRec->Take(), (Events{"OverlapEnd3D Ship", "HitBegin3D Ship"}));

  // The frame above was the first falling step, so nine more make ten.
  world.Frames(9);  // ten steps of falling in all
  const float dt = 0.02f;
  float v = 0.f, y = 10.f, x = 0.f;
  // Velocity is updated first and the position then uses the new value. The order matters: after
  // ten steps it gives v = -1.962 and y ≈ 9.784, while the other order would give y ≈ 9.823.
  // Repeating the engine's float additions step by step keeps the rounding close enough for
  // EXPECT_FLOAT_EQ.
  for (int i = 0; i < 10; ++i) {
    v += -9.81f * dt;
    y += v * dt;
    x += 1.f * dt;
  }
  const Vector3 p = rock->transform()->position();
  EXPECT_FLOAT_EQ(p.y, y);
  EXPECT_NEAR(p.x, x, 1e-5f);
  EXPECT_EQ(p.z, 2.f);
  EXPECT_FLOAT_EQ(fall->added->velocity().y, v);
  const Vector3 e = rock->transform()->rotation().eulerAngles();
  EXPECT_NEAR(e.x, 0.f, 1e-3f);
  EXPECT_NEAR(e.y, 0.f, 1e-3f);
  EXPECT_GT(e.z, 0.f);  // spins about z only
}

TEST_F(Physics3D, KinematicFightersMovedByTransformsReportHitsWithTheContactPoint) {
  eng::testing::TestWorld world;
  auto golem = world.Spawn("Golem", {-3.f, 0.f, 0.f});
  golem.Add<Rigidbody>({.isKinematic = true});
  golem.Add<SphereCollider>();
  auto golemRec = golem.Add<Recorder3D>().component();
  auto cube = world.Spawn("Cube", {3.f, 0.f, 0.f});
  cube.Add<Rigidbody>({.isKinematic = true});
  cube.Add<SphereCollider>();
  auto cubeRec = cube.Add<Recorder3D>().component();
  auto floor = world.Spawn("Floor", {0.f, -1.f, 0.f});
  // The floor's top is at -0.45 and the spheres reach down to -0.5.
  floor.Add<BoxCollider>(
      {.size = {20.f, 1.1f, 20.f}});  // touches both; static: no hits with kinematic bodies

  world.Frame();
  EXPECT_TRUE(golemRec->Take().empty());
  // The fighters swing at each other: the spheres meet exactly at the origin.
  golem->transform()->SetPosition({-0.5f, 0.f, 0.f});
  cube->transform()->SetPosition({0.5f, 0.f, 0.f});
  // With radius 0.5 at x = -0.5 and 0.5 the gap is exactly 0, which still counts as a hit. Both
  // bodies are kinematic, and such a pair is reported to both sides.
  world.Frame();
  EXPECT_EQ(golemRec->Take(), Events{"HitBegin3D Cube"});
  EXPECT_EQ(cubeRec->Take(), Events{"HitBegin3D Golem"});
  ExpectNear(golemRec->lastHit.point, {0.f, 0.f, 0.f});
  ExpectNear(cubeRec->lastHit.point, {0.f, 0.f, 0.f});
  // The normal points from the receiver towards the other object, so the two sides see opposite
  // signs.
  ExpectNear(golemRec->lastHit.normal, {1.f, 0.f, 0.f});
  ExpectNear(cubeRec->lastHit.normal, {-1.f, 0.f, 0.f});
  EXPECT_EQ(golem->transform()->position(), (Vector3{-0.5f, 0.f, 0.f}));  // nothing pushes
  golem->transform()->SetPosition({-3.f, 0.f, 0.f});
  world.Frame();
  EXPECT_EQ(golemRec->Take(), Events{"HitEnd3D Cube"});
}

TEST_F(Physics3D, SpheresReportTheirFirstContactPointAndRelativeVelocity) {
  eng::testing::TestWorld world;
  auto ball = world.Spawn("Ball", {0.f, 2.f, 0.f});
  auto body = ball.Add<Rigidbody>({.useGravity = false}).component();
  ball.Add<SphereCollider>();
  auto rec = ball.Add<Recorder3D>().component();
  auto post = world.Spawn("Post", {0.f, 0.f, 0.f});
  post.Add<SphereCollider>({.radius = 1.f});
  // The ball ends at y = 1.5, which equals the radii 0.5 + 1. A begin after a single frame
  // therefore shows that contacts are looked for after bodies have moved.
  body->SetVelocity({0.f, -25.f, 0.f});  // 0.5 m per step: touches exactly after one step
  world.Frame();
  EXPECT_EQ(rec->Take(), Events{"HitBegin3D Post"});
  ExpectNear(rec->lastHit.point, {0.f, 1.f, 0.f});
  ExpectNear(rec->lastHit.normal, {0.f, -1.f, 0.f});
  // Velocity of the other object minus the receiver's own: 0 - (-25) = 25.
  ExpectNear(rec->lastHit.relativeVelocity, {0.f, 25.f, 0.f});
  EXPECT_EQ(body->velocity(), (Vector3{0.f, -25.f, 0.f}));  // no response
}

// One object carries a 2D and a 3D body and meets the same ground in both worlds. The recorder
// writes both kinds into one list, so its order is the order of delivery.
TEST_F(Physics3D, ContactsOfThreeDimensionsComeAfterTheTwoDimensionalOnesOfAStep) {
  eng::testing::TestWorld world;
  auto thing = world.Spawn("Thing", {0.f, 0.9f, 0.f});
  thing.Add<eng::Rigidbody2D>();
  thing.Add<eng::BoxCollider2D>();
  thing.Add<Rigidbody>({.useGravity = false});
  thing.Add<BoxCollider>();
  auto rec = thing.Add<Recorder3D>().component();
  auto ground = world.Spawn("Ground");
  ground.Add<eng::BoxCollider2D>({.size = {10.f, 1.f}});
  ground.Add<BoxCollider>({.size = {10.f, 1.f, 10.f}});
  world.Frame();
  EXPECT_EQ(rec->Take(), (Events{"HitBegin Ground", "HitBegin3D Ground"}));
}

// A and B overlap at a distance of 0.5, and B is even a trigger, but neither has a body. Car and
// wheel overlap too, but share the car's body. The car stands at x = 10 so that the two groups
// cannot meet.
TEST_F(Physics3D, CollidersWithoutBodiesOrOnOneBodyMakeNoPairs) {
  eng::testing::TestWorld world;
  auto a = world.Spawn("A");
  a.Add<SphereCollider>();
  auto recA = a.Add<Recorder3D>().component();
  world.Spawn("B", {0.5f, 0.f, 0.f}).Add<SphereCollider>({.isTrigger = true});
  auto car = world.Spawn("Car", {10.f, 0.f, 0.f});
  car.Add<Rigidbody>({.useGravity = false});
  car.Add<BoxCollider>();
  auto wheel = car.Child("Wheel", {0.5f, 0.f, 0.f});
  wheel.Add<SphereCollider>();
  auto recWheel = wheel.Add<Recorder3D>().component();
  // A second frame would also reveal a pair that showed up late.
  world.Frames(2);
  EXPECT_TRUE(recA->Take().empty());
  EXPECT_TRUE(recWheel->Take().empty());
}

// ---------------------------------------------------------------- bodies

TEST_F(Physics3D, BodiesIntegrateGravityForcesAndConstraints) {
  struct Case {
    const char* name;
    Rigidbody::Def def;
    std::function<void(Rigidbody&)> act;
    Vector3 velocity;  // after one step
  };
  // Has to equal the world's fixed step, as the expected velocities and positions are built from
  // it.
  const float dt = 0.02f;
  // A plain force is spread over the step, 10 / 2 × 0.02 = 0.1, while an impulse acts in full, 10
  // / 2 = 5. Drag divides by 1 + dt × drag, so 1 becomes 1 / 1.1 ≈ 0.909. Freezing y removes both
  // the given y velocity and the pull of gravity. A kinematic or sleeping body gets no velocity,
  // and waking it in time for the step restores gravity in full.
  const Case cases[] = {
      {"gravity", {}, [](Rigidbody&) {}, {0.f, -9.81f * dt, 0.f}},
      {"no gravity", {.useGravity = false}, [](Rigidbody&) {}, {}},
      {"kinematic",
       {.isKinematic = true},
       [](Rigidbody& b) {
         b.AddForce({100.f, 0.f, 0.f});
       },
       {}},
      {"force over the step",
       {.mass = 2.f, .useGravity = false},
       [](Rigidbody& b) {
         b.AddForce({10.f, 0.f, 0.f});
       },
       {10.f / 2.f * dt, 0.f, 0.f}},
      {"impulse at once",
       {.mass = 2.f, .useGravity = false},
       [](Rigidbody& b) {
         b.AddForce({10.f, 0.f, 0.f}, ForceMode::Impulse);
       },
       {5.f, 0.f, 0.f}},
      {"drag",
       {.drag = 5.f, .useGravity = false},
       [](Rigidbody& b) {
         b.SetVelocity({1.f, 0.f, 0.f});
       },
       {1.f / (1.f + dt * 5.f), 0.f, 0.f}},
      {"frozen y",
       {.constraints = RigidbodyConstraints::FreezePositionY},
       [](Rigidbody& b) {
         b.SetVelocity({1.f, 1.f, 1.f});
       },
       {1.f, 0.f, 1.f}},
      {"asleep", {}, [](Rigidbody& b) { b.Sleep(); }, {}},
      {"woken",
       {},
       [](Rigidbody& b) {
         b.Sleep();
         b.WakeUp();
       },
       {0.f, -9.81f * dt, 0.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::testing::TestWorld world;
    auto o = world.Spawn("Body", {1.f, 2.f, 3.f});
    auto body = o.Add<Rigidbody>(c.def).component();
    c.act(*body);
    world.Frame();
    ExpectNear(body->velocity(), c.velocity);
    // The position advances by the velocity after the step, not by the one before it.
    ExpectNear(o->transform()->position(), Vector3{1.f, 2.f, 3.f} + c.velocity * dt);
  }
}

// The push is 10 × (1 - d / 5), with d measured to the nearest point of the body's colliders, or
// to its centre if it has none: at 4 that gives 10 × 0.2 = 2. A sphere at 6 is still 5.5 away and
// gets nothing. With the explosion inside the sphere d is 0, so the full 10 acts towards the
// body's centre; exactly at the centre there is no direction and so no push.
TEST_F(Physics3D, ExplosionsPushByTheNearestPointOfTheBody) {
  struct Case {
    const char* name;
    Vector3 at;
    bool withSphere;
    Vector3 explosion;
    Vector3 velocity;  // impulse of 10 over mass 1
  };
  const Case cases[] = {
      // d = 3 - 0.5 (the sphere's surface): 10 × (1 - 2.5 / 5).
      {"at a distance", {3.f, 0.f, 0.f}, true, {0.f, 0.f, 0.f}, {5.f, 0.f, 0.f}},
      {"without colliders the centre counts", {0.f, 4.f, 0.f}, false, {0.f, 0.f, 0.f}, {0.f, 2.f, 0.f}},
      {"beyond the radius", {6.f, 0.f, 0.f}, true, {0.f, 0.f, 0.f}, {}},
      {"at the body's own centre", {1.f, 1.f, 1.f}, true, {1.f, 1.f, 1.f}, {}},
      {"inside the body", {0.2f, 0.f, 0.f}, true, {0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::testing::TestWorld world;
    auto o = world.Spawn("Crate", c.at);
    auto body = o.Add<Rigidbody>({.useGravity = false}).component();
    // Added before the explosion, because the push depends on the colliders present at that
    // moment.
    if (c.withSphere) o.Add<SphereCollider>();
    body->AddExplosionForce(10.f, c.explosion, 5.f, ForceMode::Impulse);
    // No frame has run: an impulse changes the velocity during the call itself.
    ExpectNear(body->velocity(), c.velocity);
  }
}

// Two kinds of bad input are handled differently. NaN and infinite numbers throw, while a size
// that is not positive gives a live component without a shape plus a warning, so that a later
// valid size can bring the shape back.
TEST_F(Physics3D, BadInputIsRefusedAndBadSizesDropTheShape) {
  eng::testing::TestWorld world;
  auto o = world.Spawn("Body");
  auto body = o.Add<Rigidbody>().component();
  const float nan = std::nanf("");
  const float inf = INFINITY;
  EXPECT_THROW(body->SetVelocity({nan, 0.f, 0.f}), eng::ArgumentError);
  EXPECT_THROW(body->AddForce({0.f, inf, 0.f}), eng::ArgumentError);
  EXPECT_THROW(body->AddExplosionForce(1.f, {0.f, 0.f, nan}, 1.f), eng::ArgumentError);
  EXPECT_THROW(body->SetPosition({inf, 0.f, 0.f}), eng::ArgumentError);
  EXPECT_THROW(Physics::SetGravity({0.f, nan, 0.f}), eng::ArgumentError);
  // The refused calls left nothing behind.
  EXPECT_EQ(body->velocity(), Vector3::zero);

  auto sphere = o.Add<SphereCollider>({.radius = 0.f}).component();
  // One flat axis is enough to lose the shape.
  auto box = world.Spawn("Box").Add<BoxCollider>({.size = {1.f, 0.f, 1.f}}).component();
  auto capsule = world.Spawn("Capsule").Add<CapsuleCollider>({.radius = -1.f}).component();
  // The list type is spelled out because the three pointers have different types and could not be
  // deduced to one.
  for (const Collider* c : std::initializer_list<const Collider*>{sphere.get(), box.get(), capsule.get()})
    EXPECT_FALSE(c->hasShape());
  EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, "radius is not positive"));
  EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, "size is not positive"));
  sphere->SetRadius(1.f);
  EXPECT_TRUE(sphere->hasShape());
  // Direction is an axis index from 0 to 2, so 3 is the first value past the end.
  EXPECT_THROW(capsule->SetDirection(3), eng::ArgumentError);
}

TEST_F(Physics3D, CopiesKeepTheDefinitionsAndTakePartAtOnce) {
  eng::testing::TestWorld world;
  auto crate = world.Spawn("Crate", {0.f, 5.f, 0.f});
  crate.Add<Rigidbody>(
      {.mass = 3.f, .useGravity = false, .constraints = RigidbodyConstraints::FreezeRotation});
  crate.Add<CapsuleCollider>({.center = {0.f, 1.f, 0.f}, .radius = 0.2f, .height = 3.f, .direction = 2});
  const Ref<SceneObject> copy =
      world.world().Instantiate(crate.ref(), Vector3{4.f, 0.f, 0.f}, Quaternion::identity);
  const Ref<Rigidbody> body = copy->GetComponent<Rigidbody>();
  const Ref<CapsuleCollider> capsule = copy->GetComponent<CapsuleCollider>();
  ASSERT_TRUE(body && capsule);
  EXPECT_EQ(body->mass(), 3.f);
  EXPECT_FALSE(body->useGravity());
  EXPECT_TRUE(body->freezeRotation());
  EXPECT_EQ(capsule->height(), 3.f);
  EXPECT_EQ(capsule->direction(), 2);
  // The copied collider belongs to the copy's own body, not to the original's.
  EXPECT_EQ(capsule->attachedRigidbody(), body);
  std::vector<Ref<Collider>> found;
  // The copy's capsule lies along z around (4, 1, 0) and reaches z = 1.5, so a probe at 1.4 finds
  // it. Lying along another axis it would reach only z = 0.2. No frame has run since Instantiate,
  // and the original is too far off to be counted.
  EXPECT_EQ(Physics::OverlapSphere({4.f, 1.f, 1.4f}, 0.1f, found), 1);
}

// ---------------------------------------------------------------- queries

struct Range {
  eng::testing::TestWorld world;
  Ref<SphereCollider> near, far, trigger, hidden;
  Ref<Rigidbody> farBody;

  // Along x the order is trigger 2, hidden 3, near 5, far 10, but far is created before near.
  // Results sorted by distance can thus be told from results in creation order. The hidden sphere
  // sits on layer 2, which the default mask leaves out.
  Range() {
    far = world.Spawn("Far", {10.f, 0.f, 0.f}).Add<SphereCollider>().component();
    farBody = far->sceneObject()->AddComponent<Rigidbody>();
    near = world.Spawn("Near", {5.f, 0.f, 0.f}).Add<SphereCollider>().component();
    trigger = world.Spawn("Trigger", {2.f, 0.f, 0.f}).Add<SphereCollider>({.isTrigger = true}).component();
    hidden = world.Spawn("Hidden", {3.f, 0.f, 0.f}).Layer(2).Add<SphereCollider>().component();
  }
};

TEST_F(Physics3D, RaycastFindsTheNearestSolidColliderOnTheMask) {
  Range r;
  RaycastHit hit;
  // The direction has length 2, yet the distance is 5 - 0.5 = 4.5, so it is normalised first. The
  // trigger and the hidden sphere are closer but are passed over.
  ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, hit));
  EXPECT_EQ(hit.collider, r.near);
  EXPECT_FALSE(hit.rigidbody);
  ExpectNear(hit.point, {4.5f, 0.f, 0.f});
  ExpectNear(hit.normal, {-1.f, 0.f, 0.f});
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);

  // Sorted by distance. Asking for all layers brings in the hidden sphere but not the trigger,
  // which depends on a separate setting.
  const std::vector<RaycastHit> all =
      Physics::RaycastAll({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 20.f, Physics::AllLayers);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, r.hidden);
  EXPECT_EQ(all[1].collider, r.near);
  EXPECT_EQ(all[2].collider, r.far);
  EXPECT_EQ(all[2].rigidbody, r.farBody);

  // The near surface starts at 4.5. A zero length or a zero direction counts as a miss and does
  // not throw, unlike the NaN origin further down.
  EXPECT_FALSE(Physics::Raycast({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 4.f));  // too short
  EXPECT_FALSE(Physics::Raycast({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 0.f));
  EXPECT_FALSE(Physics::Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}));
  EXPECT_FALSE(Physics::Raycast({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, hit, INFINITY, 1 << 5));
  // A miss clears the result, which still held the earlier hit on near.
  EXPECT_FALSE(hit);
  EXPECT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, INFINITY));  // unlimited
  EXPECT_THROW((void)Physics::Raycast({std::nanf(""), 0.f, 0.f}, {1.f, 0.f, 0.f}), eng::ArgumentError);

  // Stays on for the rest of this test; the trigger's surface at 1.5 is now the closest.
  Physics::SetQueriesHitTriggers(true);
  ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, hit));
  EXPECT_EQ(hit.collider, r.trigger);

  // Starting inside: reported at the origin unless switched off.
  ASSERT_TRUE(Physics::Raycast({5.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, hit));
  EXPECT_EQ(hit.collider, r.near);
  EXPECT_EQ(hit.distance, 0.f);
  // The sphere around the origin is now skipped altogether, so the ray goes on to far.
  Physics::SetQueriesStartInColliders(false);
  ASSERT_TRUE(Physics::Raycast({5.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, hit));
  EXPECT_EQ(hit.collider, r.far);

  // Queries see transforms as game code left them.
  r.near->transform()->SetPosition({0.f, 0.f, 1.5f});
  // No frame ran after the move, and the ray already meets the surface at 1.5 - 0.5 = 1.
  ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, hit));
  EXPECT_EQ(hit.collider, r.near);
  EXPECT_FLOAT_EQ(hit.distance, 1.f);
}

// The probe covers x from 2 to 10, which touches the four spheres. The trigger is left out in each
// call, and the hidden sphere joins only when all layers are asked for.
TEST_F(Physics3D, OverlapSphereFillsTheCallersListInCreationOrder) {
  Range r;
  std::vector<Ref<Collider>> found{r.far};  // cleared first
  EXPECT_EQ(Physics::OverlapSphere({6.f, 0.f, 0.f}, 4.f, found), 2);
  EXPECT_EQ(found, (std::vector<Ref<Collider>>{r.far, r.near}));
  EXPECT_EQ(Physics::OverlapSphere({6.f, 0.f, 0.f}, 4.f, found, Physics::AllLayers), 3);
  EXPECT_EQ(found, (std::vector<Ref<Collider>>{r.far, r.near, r.hidden}));
  r.near->SetEnabled(false);
  // Disabling takes effect on queries at once, without a step.
  EXPECT_EQ(Physics::OverlapSphere({6.f, 0.f, 0.f}, 4.f, found), 1);
  EXPECT_EQ(Physics::OverlapSphere({50.f, 0.f, 0.f}, 1.f, found), 0);
  // A query without results still empties the list, so old entries cannot be mistaken for hits.
  EXPECT_TRUE(found.empty());
  EXPECT_THROW(Physics::OverlapSphere({0.f, 0.f, 0.f}, std::nanf(""), found), eng::ArgumentError);
}

TEST_F(Physics3D, CollidersFollowTheirObjectsPoseAndScale) {
  eng::testing::TestWorld world;
  // The scale is applied along the capsule's own axis before the turn: 2 × 2 = 4 long, then stood
  // upright. The radius depends on the other two axes, which have scale 1, so it stays 0.25.
  auto o = world.Spawn("Beam", {1.f, 2.f, 3.f}).Euler({0.f, 0.f, 90.f}).Scale({2.f, 1.f, 1.f});
  auto capsule = o.Add<CapsuleCollider>({.radius = 0.25f, .height = 2.f, .direction = 0}).component();
  // Along local x, turned onto world y and scaled by 2: 4 m tall around y = 2, radius 0.25.
  const eng::Bounds b = capsule->bounds();
  ExpectNear(b.min(), {0.75f, 0.f, 2.75f});
  ExpectNear(b.max(), {1.25f, 4.f, 3.25f});
  // A point straight above is pulled down to the tip of the upper cap.
  ExpectNear(capsule->ClosestPoint({1.f, 10.f, 3.f}), {1.f, 4.f, 3.f});
  capsule->SetEnabled(false);
  // A disabled collider reports empty bounds and not its last ones.
  EXPECT_EQ(capsule->bounds().size(), Vector3::zero);
}

}  // namespace
