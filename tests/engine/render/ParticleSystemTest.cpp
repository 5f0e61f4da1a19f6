/*
 * Checks how particle systems count what they emit and how their hits reach behaviours on other
 * objects. Emission is counted over frames of 0.02 s, while hits are delivered with the physics
 * steps, so a long frame can bring several. The storm tests share a fixture with one emitting
 * system and objects inside and outside its box shape. Each object records its own hits, so a test
 * advances the world and then compares the records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"

namespace {

// Writes down each particle hit with the frame and physics step it came in.
class HitLog final : public eng::Behaviour {
 public:
  std::vector<std::string> hits;
  float lastSpeed = 0.f;

 protected:
  void OnParticleHit(const eng::ParticleHit& hit) override {
    lastSpeed = hit.system->startSpeed;
    // An injected hit has no collider, which is how the two kinds are told apart. The entries read
    // "Storm collider" or "Storm injected".
    hits.push_back(hit.system->sceneObject()->name() + (hit.collider ? " collider" : " injected"));
  }
};

TEST(ParticleSystem, EmitAndTheRateAreCounted) {
  eng::testing::TestWorld world;
  auto smoke = world.Spawn("Smoke").Add<eng::ParticleSystem>();
  EXPECT_TRUE(smoke->isPlaying());  // plays on awake
  EXPECT_TRUE(smoke->renderer());   // brought its renderer
  // Stops the steady emission, so the counts that follow come from the Emit calls alone.
  smoke->rateOverTime = 0.f;
  smoke->Emit(1);
  smoke->Emit(3);
  // A negative amount is ignored entirely: the burst count stays at 1 + 3 = 4 and the number of
  // calls at 2.
  smoke->Emit(-2);
  EXPECT_EQ(smoke->burstCount(), 4);
  EXPECT_EQ(smoke->emitCalls(), 2);
  smoke->rateOverTime = 50.f;  // one per 0.02 s frame
  world.Frames(10);
  // 50 per second times 0.02 s is one particle per frame, so ten frames add 10 to the 4 from the
  // bursts.
  EXPECT_EQ(smoke->emittedCount(), 4 + 10);
  smoke->Stop();
  world.Frames(10);
  EXPECT_FALSE(smoke->isPlaying());
  EXPECT_EQ(smoke->emittedCount(), 14);
  smoke->Emit(2);  // a burst works while stopped
  EXPECT_EQ(smoke->emittedCount(), 16);
}

TEST(ParticleSystem, ASystemThatDoesNotLoopStopsAfterItsDuration) {
  eng::testing::TestWorld world;
  auto puff = world.Spawn("Puff").Add<eng::ParticleSystem>();
  puff->loop = false;
  puff->duration = 0.1f;
  puff->rateOverTime = 100.f;
  // The system has been playing since it was added. Stopping and starting it again begins a new
  // play with the settings above.
  puff->Stop();
  puff->Play();
  world.Frames(10);
  EXPECT_FALSE(puff->isPlaying());
  // Ten frames last 0.2 s, but emission ends after the duration of 0.1 s: 100 * 0.1 = 10
  // particles, not 20.
  EXPECT_EQ(puff->emittedCount(), 10);
}

struct StormFixture : ::testing::Test {
  eng::testing::TestWorld world;
  eng::Ref<eng::ParticleSystem> storm;
  eng::Ref<HitLog> ship;
  eng::Ref<HitLog> farAway;

  void SetUp() override {
    storm = world.Spawn("Storm", {0.f, 0.f}).Tag("DesertStorm").Add<eng::ParticleSystem>();
    storm->collisionEnabled = true;
    storm->shape = eng::ParticleShape::Box;
    // Centred on the origin, the box reaches from -3 to 3 in x and from -2 to 2 in y. The ship at
    // (2, 1) is inside it and the object at x = 20 is far outside.
    storm->shapeBoxSize = {6.f, 4.f};
    storm->startSpeed = 3.5f;
    auto s = world.Spawn("Duze", {2.f, 1.f});
    s.Add<eng::Rigidbody2D>();
    s.Add<eng::CircleCollider2D>(eng::CircleCollider2D::Def{.radius = 0.5f});
    ship = s.Add<HitLog>();
    auto f = world.Spawn("Far", {20.f, 0.f});
    f.Add<eng::BoxCollider2D>();
    farAway = f.Add<HitLog>();
    // A trigger inside the shape is not hit.
    world.Spawn("Zone", {-1.f, 0.f})
        .Add<eng::BoxCollider2D>(eng::BoxCollider2D::Def{.isTrigger = true})
        .Add<HitLog>();
  }
};

TEST_F(StormFixture, HitsTheCollidersInsideItsShapeOncePerPhysicsStepWhileEmitting) {
  // Without gravity the ship's body stays where it was placed, inside the shape, for the whole
  // test.
  eng::Physics2D::SetGravity({});
  world.Frames(3);
  EXPECT_EQ(ship->hits, (std::vector<std::string>(3, "Storm collider")));
  EXPECT_FLOAT_EQ(ship->lastSpeed, 3.5f);
  EXPECT_TRUE(farAway->hits.empty());
  EXPECT_TRUE(world->Find("Zone")->GetComponent<HitLog>()->hits.empty());
  // A frame of three physics steps hits three times.
  world.Frame(0.06f);
  // 0.06 s holds three steps of 0.02 s, so the three earlier hits become six.
  EXPECT_EQ(ship->hits.size(), 6u);
  storm->Stop();
  world.Frames(3);
  EXPECT_EQ(ship->hits.size(), 6u);
  // Collision off: no hits either.
  storm->Play();
  // The system is playing again here, so the missing hits are due to this switch and not to a
  // stopped system.
  storm->collisionEnabled = false;
  world.Frames(3);
  EXPECT_EQ(ship->hits.size(), 6u);
}

// Hits come after the contact steps of the same physics step.
class ContactAndHitOrder final : public eng::Behaviour {
 public:
  // The list belongs to the test. It must be set before the first physics step, because the
  // callbacks use it without checking for null.
  std::vector<std::string>* order = nullptr;

 protected:
  void OnHitBegin(const eng::Hit2D&) override { order->push_back("hit begin"); }
  void OnHitStay(const eng::Hit2D&) override { order->push_back("hit stay"); }
  void OnParticleHit(const eng::ParticleHit&) override { order->push_back("particle"); }
};

TEST_F(StormFixture, ParticleHitsFollowTheContactSteps) {
  std::vector<std::string> order;
  auto box = world.Spawn("Crate", {-2.f, 0.f});
  box.Add<eng::Rigidbody2D>();
  box.Add<eng::BoxCollider2D>();
  box.Add<ContactAndHitOrder>()->order = &order;
  // The floor's top edge is at -0.9 + 0.5 = -0.4, close below the crate's centre, so the two come
  // into contact early.
  world.Spawn("Floor", {-2.f, -0.9f}).Add<eng::BoxCollider2D>(eng::BoxCollider2D::Def{.size = {4.f, 1.f}});
  world.RunUntil([&] { return order.size() >= 4; }, 100);
  ASSERT_GE(order.size(), 4u);
  // Particle hits may be recorded before the crate first touches the floor, so the test searches
  // for the first contact and looks at the entry right after it.
  const auto begin = std::find(order.begin(), order.end(), "hit begin");
  ASSERT_NE(begin, order.end());
  EXPECT_EQ(*(begin + 1), "particle");
}

TEST_F(StormFixture, AnInjectedHitArrivesAtTheNextPhysicsStep) {
  // With collisions off the storm makes no hits of its own, so the injected one is the only
  // possible source.
  storm->collisionEnabled = false;
  storm->InjectHit(farAway->sceneObject());
  // InjectHit only queues the hit. The two frames below show that it is delivered once and then
  // removed from the queue.
  EXPECT_TRUE(farAway->hits.empty());
  world.Frame();
  EXPECT_EQ(farAway->hits, (std::vector<std::string>{"Storm injected"}));
  world.Frame();
  EXPECT_EQ(farAway->hits.size(), 1u);
}

}  // namespace
