/*
 * Checks which contact messages reach which objects, and in which frame. A Recorder notes each
 * message as text, "Hit" for solid contacts or "Overlap" for triggers, then the phase and the
 * other object's name; Take hands over what has gathered since the last call. Tests change
 * something between frames, or inside a callback, and compare the whole list after the next frame,
 * so a missing, extra or misordered message fails. Since lists gather until taken, a test has to
 * take or discard earlier messages before it checks later ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using eng::BoxCollider2D;
using eng::CircleCollider2D;
using eng::Physics2D;
using eng::Ref;
using eng::Rigidbody2D;
using eng::RigidbodyType2D;
using eng::SceneObject;
using eng::Vector2;
using eng::Vector3;
using physics_test::Events;
using physics_test::Recorder;

// A box resting on the ground (solid), or floating inside a trigger area.
struct Touching {
  // Declared first and so destroyed last, after the references into it.
  eng::testing::TestWorld world;
  Ref<SceneObject> mover;
  Ref<SceneObject> ground;
  Ref<Rigidbody2D> body;
  Ref<BoxCollider2D> moverBox;
  Ref<BoxCollider2D> groundBox;
  Ref<Recorder> rec;

  // In the solid setup the mover's lower edge and the ground's top meet at y = 0.5, and gravity
  // keeps them pressed together. In the trigger setup the mover sits in the middle of the area
  // without gravity, so nothing carries it out.
  explicit Touching(bool trigger) {
    auto g = world.Spawn("Ground", {0.f, 0.f});
    groundBox = g.Add<BoxCollider2D>({.size = {10.f, 1.f}, .isTrigger = trigger}).component();
    ground = g.ref();
    auto m = world.Spawn("Mover", {0.f, trigger ? 0.f : 1.f});
    body = m.Add<Rigidbody2D>({.gravityScale = trigger ? 0.f : 1.f}).component();
    moverBox = m.Add<BoxCollider2D>().component();
    // Only the mover records here, so the expected lists name the ground as the other side.
    rec = m.Add<Recorder>().component();
    mover = m.ref();
  }
};

// One change made to a pair that already touches, with the messages expected in the two frames
// after it.
struct LifecycleCase {
  const char* name;
  bool trigger;
  std::function<void(Touching&)> act;
  Events next;   // the frame after the act
  Events later;  // the frame after that
};

TEST(Contacts2D, BeginStayEndUnderChanges) {
  // Whatever stops a pair from touching must produce exactly one End in the next frame and silence
  // after it. Changes that leave the pair allowed carry on with Stay, with no new Begin.
  // Destroying just the collider leaves the object able to give its name, whereas a destroyed
  // object is reported as "<gone>". Going kinematic ends the solid contact, because no dynamic
  // side is left, but not the overlap with a trigger.
  const LifecycleCase cases[] = {
      {"disable collider", false, [](Touching& t) { t.moverBox->SetEnabled(false); }, {"HitEnd Ground"}, {}},
      {"disable trigger",
       true,
       [](Touching& t) { t.groundBox->SetEnabled(false); },
       {"OverlapEnd Ground"},
       {}},
      {"disable and re-enable between steps",
       false,
       [](Touching& t) {
         // The state looks unchanged by the time of the next step, yet the old contact has ended:
         // End and Begin must both arrive, in that order, in one frame.
         t.moverBox->SetEnabled(false);
         t.moverBox->SetEnabled(true);
       },
       {"HitEnd Ground", "HitBegin Ground"},
       {"HitStay Ground"}},
      {"disable body", false, [](Touching& t) { t.body->SetEnabled(false); }, {"HitEnd Ground"}, {}},
      {"not simulated", true, [](Touching& t) { t.body->SetSimulated(false); }, {"OverlapEnd Ground"}, {}},
      {"deactivate the mover", false, [](Touching& t) { t.mover->SetActive(false); }, {"HitEnd Ground"}, {}},
      {"deactivate the ground",
       true,
       [](Touching& t) { t.ground->SetActive(false); },
       {"OverlapEnd Ground"},
       {}},
      {"destroy the ground collider",
       false,
       [](Touching& t) { eng::Object::DestroyImmediate(t.groundBox.get()); },
       {"HitEnd Ground"},
       {}},
      {"destroy the ground object",
       true,
       [](Touching& t) { eng::Object::DestroyImmediate(t.ground.get()); },
       {"OverlapEnd <gone>"},
       {}},
      {"layer the matrix forbids",
       false,
       [](Touching& t) {
         // Forbidding the pair (0, 8) alone changes nothing while the ground is on another layer;
         // the contact ends through the move to layer 8.
         Physics2D::IgnoreLayerCollision(0, 8);
         t.ground->SetLayer(8);
       },
       {"HitEnd Ground"},
       {}},
      {"layer the matrix allows",
       true,
       [](Touching& t) { t.ground->SetLayer(9); },
       {"OverlapStay Ground"},
       {"OverlapStay Ground"}},
      {"pair ignored while touching",
       true,
       [](Touching& t) { Physics2D::IgnoreCollision(t.moverBox, t.groundBox); },
       {"OverlapEnd Ground"},
       {}},
      {"trigger flip",
       false,
       [](Touching& t) { t.groundBox->SetIsTrigger(true); },
       {"HitEnd Ground", "OverlapBegin Ground"},
       {"OverlapStay Ground"}},
      {"body type kept while touching",
       true,
       [](Touching& t) { t.body->SetBodyType(RigidbodyType2D::Kinematic); },
       {"OverlapStay Ground"},
       {"OverlapStay Ground"}},
      {"body type without a dynamic side",
       false,
       [](Touching& t) { t.body->SetBodyType(RigidbodyType2D::Kinematic); },
       {"HitEnd Ground"},
       {}},
      {"scale change rebuilds",
       false,
       [](Touching& t) {
         // The shape is rebuilt at the new scale, but the contact has to survive the rebuild
         // without an End and a Begin.
         t.ground->transform()->SetLocalScale({1.2f, 1.f, 1.f});
       },
       {"HitStay Ground"},
       {"HitStay Ground"}},
      {"size change rebuilds",
       true,
       [](Touching& t) {
         // The smaller box still lies inside the area, so its rebuilt shape goes on with the same
         // overlap.
         t.moverBox->SetSize({0.5f, 0.5f});
       },
       {"OverlapStay Ground"},
       {"OverlapStay Ground"}},
  };
  for (const LifecycleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Touching t(c.trigger);
    const std::string kind = c.trigger ? "Overlap" : "Hit";
    t.world.Frame();
    EXPECT_EQ(t.rec->Take(), Events{kind + "Begin Ground"});
    t.world.Frame();
    EXPECT_EQ(t.rec->Take(), Events{kind + "Stay Ground"});
    // Runs only after Begin and the first Stay are confirmed and taken, so the lists that follow
    // hold the effects of the change alone.
    c.act(t);
    t.world.Frame();
    EXPECT_EQ(t.rec->Take(), c.next);
    t.world.Frame();
    EXPECT_EQ(t.rec->Take(), c.later);
  }
}

TEST(Contacts2D, ReEnablingWhileTouchingBeginsAnew) {
  for (bool trigger : {false, true}) {
    Touching t(trigger);
    const std::string kind = trigger ? "Overlap" : "Hit";
    t.world.Frames(2);
    t.moverBox->SetEnabled(false);
    t.world.Frame();
    // Throws away the End caused by disabling, so that the next list can hold just the new Begin.
    t.rec->Take();
    t.moverBox->SetEnabled(true);
    t.world.Frame();
    EXPECT_EQ(t.rec->Take(), Events{kind + "Begin Ground"});
    t.mover->SetActive(false);
    t.world.Frame();
    t.mover->SetActive(true);
    t.world.Frame();
    // Nothing was taken between the two frames, so the list holds the End from deactivating as
    // well as the Begin.
    EXPECT_EQ(t.rec->Take(), (Events{kind + "End Ground", kind + "Begin Ground"}));
  }
}

TEST(Contacts2D, StaysWhileAsleep) {
  Touching t(false);
  // Four seconds are enough for the resting body to fall asleep.
  t.world.Frames(200);
  EXPECT_TRUE(t.body->IsSleeping());
  t.rec->Take();
  t.world.Frames(3);
  // A sleeping body still gets one Stay per frame.
  EXPECT_EQ(t.rec->Take(), (Events{"HitStay Ground", "HitStay Ground", "HitStay Ground"}));
}

TEST(Contacts2D, StepsReachTheColliderObjectAndTheBodyObjectOnce) {
  eng::testing::TestWorld world;
  auto ship = world.Spawn("Ship", {0.f, 1.f});
  auto body = ship.Add<Rigidbody2D>().component();
  auto shipRec = ship.Add<Recorder>().component();
  // The collider is on the child and the body on the parent, so the contact concerns two objects
  // on this side.
  auto hull = ship.Child("Hull");
  hull.Add<BoxCollider2D>();
  auto hullRec = hull.Add<Recorder>().component();
  hullRec->SetEnabled(false);  // disabled components still get contact steps
  auto ground = world.Spawn("Ground");
  ground.Add<BoxCollider2D>({.size = {10.f, 1.f}});
  auto groundRec = ground.Add<Recorder>().component();
  auto bystander = world.Spawn("Bystander", {30.f, 0.f}).Add<Recorder>().component();
  world.Frame();
  EXPECT_EQ(shipRec->Take(), Events{"HitBegin Ground"});
  EXPECT_EQ(hullRec->Take(), Events{"HitBegin Ground"});
  // The ground is told the name of the object with the collider, not of the one with the body.
  EXPECT_EQ(groundRec->Take(), Events{"HitBegin Hull"});
  EXPECT_TRUE(bystander->Take().empty());
  // In a hit, rigidbody is the body on the far side and otherRigidbody the receiver's own, so the
  // ship sees none for the ground, which has no body.
  EXPECT_EQ(groundRec->lastHit.rigidbody, body);
  EXPECT_EQ(shipRec->lastHit.otherRigidbody, body);
  EXPECT_FALSE(shipRec->lastHit.rigidbody);
}

TEST(Contacts2D, WhichPairsTouch) {
  struct Case {
    const char* name;
    bool bodyA;
    RigidbodyType2D typeA;
    bool triggerA;
    bool bodyB;
    RigidbodyType2D typeB;
    bool triggerB;
    bool touches;
  };
  using T = RigidbodyType2D;
  // For solid pairs a dynamic side is needed. With a trigger on either side a body of any type is
  // enough, even a static one, but two colliders without bodies stay silent.
  const Case cases[] = {
      {"dynamic against static", true, T::Dynamic, false, false, T::Static, false, true},
      {"kinematic against static solid", true, T::Kinematic, false, false, T::Static, false, false},
      {"kinematic against static trigger", true, T::Kinematic, false, false, T::Static, true, true},
      {"kinematic trigger against kinematic", true, T::Kinematic, true, true, T::Kinematic, false, true},
      {"static body against a trigger", true, T::Static, false, false, T::Static, true, true},
      {"two body-less colliders", false, T::Static, true, false, T::Static, false, false},
      {"two static bodies, solid", true, T::Static, false, true, T::Static, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::testing::TestWorld world;
    auto a = world.Spawn("A");
    // Without a body the type column has no effect.
    if (c.bodyA) a.Add<Rigidbody2D>({.bodyType = c.typeA, .gravityScale = 0.f});
    a.Add<BoxCollider2D>({.isTrigger = c.triggerA});
    auto rec = a.Add<Recorder>().component();
    // The unit boxes overlap by half in each case, so only bodies, types and triggers decide the
    // outcome.
    auto b = world.Spawn("B", {0.5f, 0.f});
    if (c.bodyB) b.Add<Rigidbody2D>({.bodyType = c.typeB, .gravityScale = 0.f});
    b.Add<BoxCollider2D>({.isTrigger = c.triggerB});
    world.Frame();
    EXPECT_EQ(!rec->Take().empty(), c.touches);
  }
}

TEST(Contacts2D, KinematicBulletEntersAStaticTrigger) {
  eng::testing::TestWorld world;
  auto bullet = world.Spawn("Bullet", {-3.f, 0.f});
  auto body = bullet.Add<Rigidbody2D>({.bodyType = RigidbodyType2D::Kinematic}).component();
  bullet.Add<CircleCollider2D>({.radius = 0.1f});
  auto bulletRec = bullet.Add<Recorder>().component();
  // Stay messages are left out so that the lists hold only entering and leaving.
  bulletRec->withStays = false;
  auto zone = world.Spawn("Zone").Add<BoxCollider2D>({.size = {1.f, 4.f}, .isTrigger = true});
  auto zoneRec = zone.Add<Recorder>().component();
  zoneRec->withStays = false;
  body->SetVelocity({10.f, 0.f});
  int frames = 0;
  // The limit of 50 frames ends the loop if the trigger is never reached.
  while (bulletRec->events.empty() && frames < 50) {
    world.Frame();
    ++frames;
  }
  EXPECT_EQ(bulletRec->Take(), Events{"OverlapBegin Zone"});
  EXPECT_EQ(zoneRec->Take(), Events{"OverlapBegin Bullet"});
  // The circle meets the zone's edge at −0.5 − 0.1 = −0.6. A step covers 0.2 m, so the position
  // may be off by one step plus a small margin.
  EXPECT_NEAR(bullet->transform()->position().x, -0.6f, 0.21f);
  // Thirty frames cover 6 m, well past the far side, where contact ends at x = 0.6.
  world.Frames(30);
  EXPECT_EQ(bulletRec->Take(), Events{"OverlapEnd Zone"});
}

TEST(Contacts2D, HitDataIsTakenAtFirstTouch) {
  eng::testing::TestWorld world;
  auto ground = world.Spawn("Ground");
  ground.Add<BoxCollider2D>({.size = {10.f, 1.f}});
  // The circle's lowest point is at 0.7, which leaves a gap of 0.2 m to the ground. At 0.16 m per
  // step the first step doesn't close it, so the touch comes later.
  auto ship = world.Spawn("Ship", {1.f, 1.2f});
  auto body = ship.Add<Rigidbody2D>({.gravityScale = 0.f}).component();
  ship.Add<CircleCollider2D>({.radius = 0.5f});
  auto rec = ship.Add<Recorder>().component();
  body->SetVelocity({0.f, -8.f});
  world.Frames(3);
  // Only the first message is checked, since Stay may follow within the three frames.
  ASSERT_EQ(rec->events.front(), "HitBegin Ground");
  const eng::Hit2D& hit = rec->lastHit;
  // The full 8 m/s shows that the velocity was taken before the solver stopped the ship.
  EXPECT_NEAR(hit.relativeVelocity.magnitude(), 8.f, 1e-4f);
  EXPECT_NEAR(hit.relativeVelocity.y, 8.f, 1e-4f);  // the ground rises towards the ship
  EXPECT_NEAR(hit.point.x, 1.f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.5f, 0.05f);
  // Seen from the ship, the normal points down, towards the ground.
  EXPECT_NEAR(hit.normal.y, -1.f, 1e-4f);
  EXPECT_EQ(hit.contactCount, 1);
  EXPECT_TRUE(hit.CompareTag("Untagged"));
}

TEST(Contacts2D, CallbacksChangeTheWorldForTheNextStep) {
  struct Case {
    const char* name;
    // Runs inside the mover's first Begin callback, while that step's messages are still being
    // delivered.
    std::function<void(Touching&, const eng::Hit2D&)> inBegin;
    Events next;
    // Optional, so cases without a further check can leave it out.
    std::function<void(Touching&)> check = nullptr;
  };
  const Case cases[] = {
      {"destroying the other object",
       [](Touching&, const eng::Hit2D& h) { eng::Object::DestroyImmediate(h.sceneObject.get()); },
       {"HitEnd <gone>"}},
      {"destroying the own collider",
       [](Touching& t, const eng::Hit2D&) { eng::Object::DestroyImmediate(t.moverBox.get()); },
       {"HitEnd Ground"}},
      {"spawning a second ground",
       [](Touching& t, const eng::Hit2D&) {
         // The new trigger lies on top of the mover but takes no part in the step already under
         // way, so its Begin comes a frame later.
         t.world.Spawn("Second", {0.f, 1.f}).Add<BoxCollider2D>({.size = {0.5f, 0.5f}, .isTrigger = true});
       },
       {"HitStay Ground", "OverlapBegin Second"}},
      {"turning the body static",
       [](Touching& t, const eng::Hit2D&) { t.body->SetBodyType(RigidbodyType2D::Static); },
       {"HitEnd Ground"}},
      // The contact was measured before the solver moved the body away: it ends one step later.
      {"launching the body",
       [](Touching& t, const eng::Hit2D&) {
         // One step at 50 m/s lifts the mover by about 1 m, from y = 1 to nearly 2, hence the
         // bound of 1.9.
         t.body->SetVelocity({0.f, 50.f});
       },
       {"HitStay Ground"},
       [](Touching& t) { EXPECT_GT(t.mover->transform()->position().y, 1.9f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Touching t(false);
    auto ground = t.ground->AddComponent<Recorder>();
    // The lambda refers to this pass's locals, which live until both frames are done.
    t.rec->onHitBegin = [&t, &c](const eng::Hit2D& h) { c.inBegin(t, h); };
    t.world.Frame();
    EXPECT_EQ(t.rec->Take(), Events{"HitBegin Ground"});
    // The reference turns false when the callback has destroyed the ground, and then there is no
    // recorder left to ask.
    if (ground) {
      EXPECT_EQ(ground->Take(), Events{"HitBegin Mover"});  // the far side still hears it
    }
    t.rec->onHitBegin = nullptr;
    t.world.Frame();
    EXPECT_EQ(t.rec->Take(), c.next);
    if (c.check) c.check(t);
  }
}

TEST(Contacts2D, MatrixAndPairIgnoresFilter) {
  eng::testing::TestWorld world;
  Physics2D::IgnoreLayerCollision(8, 9);
  // The order of the layers doesn't matter, and ignoring 8 against 9 leaves 8 against 8 alone.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
  auto ground = world.Spawn("Ground").Layer(9);
  auto groundBox = ground.Add<BoxCollider2D>({.size = {10.f, 1.f}}).component();
  auto a = world.Spawn("A", {-2.f, 1.f}).Layer(8);
  a.Add<Rigidbody2D>();
  a.Add<BoxCollider2D>();
  auto recA = a.Add<Recorder>().component();
  auto b = world.Spawn("B", {2.f, 1.f});
  b.Add<Rigidbody2D>();
  auto boxB = b.Add<BoxCollider2D>().component();
  auto recB = b.Add<Recorder>().component();
  // B keeps its default layer, so the matrix doesn't cover it and only this pair entry keeps it
  // from landing.
  Physics2D::IgnoreCollision(boxB, groundBox);
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(groundBox, boxB));
  // In 1.2 s of free fall a body drops about 7 m, far below the ground's lower edge at −0.5.
  world.Frames(60);
  EXPECT_TRUE(recA->Take().empty());
  EXPECT_TRUE(recB->Take().empty());
  EXPECT_LT(a->transform()->position().y, -1.f);  // both fell through
  EXPECT_LT(b->transform()->position().y, -1.f);
}

}  // namespace
