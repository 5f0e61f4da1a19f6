/*
 * Checks what a destroyed crate drops and how pickups behave afterwards: the shield trigger, items
 * that fly to the ship, crystals coming to rest and the ship consuming an ore. For the drops,
 * Crate sets which kinds are allowed, Break lets the cooldown pass and destroys the crate, and
 * Drops finds the results by name. The last drop's name and time are static in Duze, so one
 * crate's drop affects the next. The cooldown runs on the fixture's manual clock, while movement
 * and physics run on the world's frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/time/DateClock.h"
#include "game/AbilityTypes.h"
#include "tests/player/ShipFixture.h"
#include "world/GotShieldTrigger.h"
#include "world/MineralSettings.h"
#include "world/MiningZone.h"
#include "world/MoveItemToDuze.h"
#include "world/PickupDropController.h"
#include "world/SciencePointValue.h"

namespace {

using game::Duze;
using game::PickupDropController;

// These are both the template names and the names that Crate accepts. A dropped copy is called the
// same with "(Clone)" added, which is what Drops looks for.
const std::vector<std::string> kDrops{"Repair_Kit", "Energy_Cell", "Shield_Pickup", "Science_Point"};

class PickupsTest : public game::testing::ShipFixture {
 protected:
  void SetUp() override {
    ShipFixture::SetUp();
    // Stand-ins of the shipped pickups, so the drops are told apart by name alone.
    for (const std::string& name : kDrops) {
      world.RegisterTemplate(name, [name](eng::ObjectBuilder& o) {
        o.Add<eng::CapsuleCollider2D>();
        if (name == "Science_Point") o.Add<game::SciencePointValue>();
      });
    }
  }
  // A crate that may drop the given kinds, destroyed at once; the drop cooldown passed first.
  void Break(eng::ComponentBuilder<PickupDropController>& crate) {
    // Thirty-one seconds are enough for the cooldown, while 20 are not, as
    // TheCooldownCountsSeconds shows. The frame after Destroy lets the destruction and the drop
    // happen before the caller looks for results.
    clock.Advance(eng::TimeSpan::FromSeconds(31));
    eng::Object::Destroy(crate.ref());
    world.Frame();
  }
  // A name outside the four known kinds is ignored, and an empty list gives a crate with nothing
  // to drop.
  eng::ComponentBuilder<PickupDropController> Crate(std::vector<std::string> kinds, eng::Vector3 at = {}) {
    auto crate = world.Spawn("Crate", at).Add<PickupDropController>();
    for (const std::string& k : kinds) {
      if (k == "Repair_Kit") crate->canDropRepairKit = true;
      if (k == "Energy_Cell") crate->canDropEnergyCell = true;
      if (k == "Shield_Pickup") crate->canDropShield = true;
      if (k == "Science_Point") crate->canDropSciencePoint = true;
    }
    return crate;
  }
  // The drops in the scene, by name, in creation order.
  std::vector<eng::SceneObject*> Drops() {
    std::vector<eng::SceneObject*> out;
    for (eng::SceneObject* o : world->Objects(true)) {
      for (const std::string& name : kDrops) {
        if (o->name() == name + "(Clone)") out.push_back(o);
      }
    }
    return out;
  }
  std::vector<std::string> DropNames() {
    std::vector<std::string> out;
    for (eng::SceneObject* o : Drops()) out.push_back(o->name());
    return out;
  }

  // Starts at a fixed date and is moved on by Advance, so a test decides exactly how much of the
  // cooldown has passed.
  eng::ManualDateClock clock{eng::DateTime(2026, 5, 1, eng::DateTimeKind::Utc)};
};

TEST_F(PickupsTest, OnlySciencePointsAlwaysDropSciencePointsWithTheCratesValue) {
  // Two crates are needed: with a single candidate the second drop has to repeat the first, so the
  // rule against repeats must give way here.
  for (int i = 0; i < 2; ++i) {
    auto crate = Crate({"Science_Point"});
    crate->sciencePointValue = 40;
    Break(crate);
  }
  ASSERT_EQ(DropNames(), (std::vector<std::string>{"Science_Point(Clone)", "Science_Point(Clone)"}));
  for (eng::SceneObject* drop : Drops()) EXPECT_EQ(drop->GetComponent<game::SciencePointValue>()->Value, 40);
  EXPECT_EQ(Duze::GetLastDropName(), "Science_Point");
}

TEST_F(PickupsTest, TwoKindsStrictlyAlternate) {
  // The first crate takes 0. The second draws 0 and 0 again before it gets 1, and the third draws
  // 1 and 1 before it gets 0. That uses up the seven values, and the remaining crates must
  // alternate on whatever is drawn next.
  eng::Random::Shared().Script({0, 0, 0, 1, 1, 1, 0});  // repeats of the last drop are drawn again
  for (int i = 0; i < 6; ++i) {
    auto crate = Crate({"Repair_Kit", "Energy_Cell"});
    Break(crate);
  }
  const std::vector<std::string> names = DropNames();
  ASSERT_EQ(names.size(), 6u);
  for (size_t i = 1; i < names.size(); ++i) EXPECT_NE(names[i], names[i - 1]);
}

TEST_F(PickupsTest, NoCandidateDropsNothingAndLeavesTheTiming) {
  auto crate = Crate({});
  Break(crate);
  EXPECT_TRUE(Drops().empty());
  // A crate without candidates must not start the cooldown, or it would hold back the next crate's
  // drop.
  EXPECT_EQ(Duze::lastDropTime, 0);
}

TEST_F(PickupsTest, TheCooldownCountsSeconds) {
  auto first = Crate({"Energy_Cell"});
  Break(first);
  auto second = Crate({"Energy_Cell"});
  // Twenty seconds after the first drop the cooldown is still running, so the second crate is lost
  // without a drop and the count stays at 1.
  clock.Advance(eng::TimeSpan::FromSeconds(20));
  eng::Object::Destroy(second.ref());
  world.Frame();
  EXPECT_EQ(Drops().size(), 1u);
  auto third = Crate({"Energy_Cell"});
  Break(third);  // 31 s after the last drop
  EXPECT_EQ(Drops().size(), 2u);
}

TEST_F(PickupsTest, ADropAppearsWhereTheObjectWasEvenAsAChild) {
  auto parent = world.Spawn("Shelf", {10.f, 0.f, 0.f});
  auto crate = Crate({"Repair_Kit"}, {1.f, 2.f, 0.f});
  // With false the crate keeps (1, 2, 0) as its local position, so its world position becomes (11,
  // 2, 0). A drop placed by the local position would appear at (1, 2, 0) and fail the check.
  crate.transform()->SetParent(parent.transform(), false);
  Break(crate);
  ASSERT_EQ(Drops().size(), 1u);
  EXPECT_EQ(Drops()[0]->transform()->position(), eng::Vector3(11.f, 2.f, 0.f));
  EXPECT_EQ(Drops()[0]->transform()->parent(), nullptr);
}

TEST_F(PickupsTest, NothingDropsWhileTheSceneGoes) {
  world.RegisterScene("Next", [](eng::SceneBuilder&) {});
  Crate({"Repair_Kit"});
  // Loading the next scene also destroys the crate, but this must not count as breaking it.
  world->LoadScene("Next");
  world.Frames(2);
  EXPECT_TRUE(Drops().empty());
  EXPECT_EQ(Duze::GetLastDropName(), "");
}

TEST_F(PickupsTest, NothingDropsOnceTheApplicationQuits) {
  auto crate = Crate({"Repair_Kit"});
  world->InjectQuit();
  world.Frame();
  // The cooldown has passed, so it cannot be the reason why nothing drops.
  clock.Advance(eng::TimeSpan::FromSeconds(31));
  eng::Object::Destroy(crate.ref());
  world.Frame();
  EXPECT_TRUE(Drops().empty());
}

TEST_F(PickupsTest, TheShieldTriggerGivesTheAbilityOnEveryEntry) {
  Build(false);
  auto trigger =
      world.Spawn("ShieldGift", {3.f, 0.f}).Add<eng::BoxCollider2D>({.size = {1.f, 1.f}, .isTrigger = true});
  trigger.Add<game::GotShieldTrigger>();
  for (int entry = 0; entry < 2; ++entry) {
    // The ability is taken away before each entry, so finding it afterwards proves that this entry
    // gave it. Moving the ship back to the origin below makes the next placement a new entry.
    game::DuzeDataController::RemoveAbility(game::AbilityTypes::Shield);
    body->SetPosition({3.f, 0.f});
    world.Frames(2);
    EXPECT_TRUE(game::DuzeDataController::GetAbility(game::AbilityTypes::Shield)) << "entry " << entry;
    body->SetPosition({0.f, 0.f});
    world.Frames(2);
  }
}

TEST_F(PickupsTest, AHomingItemFliesInWithoutOvershootAndBecomesCollectable) {
  Build(false);
  auto item = world.Spawn("Cell", {1.f, 0.f, 0.f});
  auto capsule = item.Add<eng::CapsuleCollider2D>().component();
  // The collider starts switched off, and the item switches it on once it is near enough to be
  // collected.
  capsule->SetEnabled(false);
  item.Add<game::MoveItemToDuze>();
  float last = 1.f;
  int frames = 0;
  // The limit of 100 frames ends the loop if the item never arrives, and the checks below then
  // fail.
  while (!capsule->enabled() && frames < 100) {
    world.Frame();
    ++frames;
    const float d = eng::Vector3::Distance(item.transform()->position(), duze->transform()->position());
    EXPECT_LE(d, last + 1e-6f);  // always closer, never past
    // The collider must come on in the very frame in which the distance falls below 0.2. At 0.028
    // per frame the distance is 0.216 after 28 frames and 0.188 after 29.
    EXPECT_EQ(capsule->enabled(), d < 0.2f);
    last = d;
  }
  EXPECT_TRUE(capsule->enabled());
  EXPECT_EQ(frames, 29);  // (1 - 0.2) / (1.4 x 0.02), rounded up
}

TEST_F(PickupsTest, AHomingItemPassesThroughAWallAfterTouchingIt) {
  Build(false);
  auto wall = world.Spawn("Wall", {3.f, 0.f}).Add<eng::BoxCollider2D>({.size = {0.2f, 4.f}}).component();
  // The capsule's edge is at 2.85 and the wall's at 2.9. At 5 units per second the gap of 0.05
  // closes in a hundredth of a second, so five frames are ample for the contact.
  auto item = world.Spawn("Cell", {2.6f, 0.f});
  item.Add<eng::Rigidbody2D>({.gravityScale = 0.f});
  auto capsule = item.Add<eng::CapsuleCollider2D>({.size = {0.5f, 0.5f}}).component();
  item.Add<game::MoveItemToDuze>();
  item->GetComponent<eng::Rigidbody2D>()->SetVelocity({5.f, 0.f});
  world.Frames(5);
  EXPECT_TRUE(eng::Physics2D::GetIgnoreCollision(wall, capsule));
  // The ship must stay out of the ignored pairs, or the item could no longer touch it.
  EXPECT_FALSE(eng::Physics2D::GetIgnoreCollision(capsule, duze->GetComponent<eng::Collider2D>()));
}

TEST_F(PickupsTest, ACrystalAtRestSettlesToDiscreteDetection) {
  // The ground's top is at -0.5 and the crystal's lower edge at -0.25, so the crystal falls a
  // short way before it rests.
  auto ground = world.Spawn("Ground", {0.f, -1.f}).Add<eng::BoxCollider2D>({.size = {20.f, 1.f}});
  (void)ground;
  auto crystal = world.Spawn("Crystal", {0.f, 0.f});
  auto crystalBody =
      crystal.Add<eng::Rigidbody2D>({.collisionDetectionMode = eng::CollisionDetectionMode2D::Continuous})
          .component();
  crystal.Add<eng::BoxCollider2D>({.size = {0.5f, 0.5f}});
  crystal.Add<game::MineralSettings>();
  world.Frame();
  EXPECT_EQ(crystalBody->collisionDetectionMode(), eng::CollisionDetectionMode2D::Continuous);
  // Sleep is what triggers the change, so the test waits for it, up to 600 frames. One more frame
  // gives the component time to notice.
  ASSERT_TRUE(world.RunUntil([&] { return crystalBody->IsSleeping(); }, 600));
  world.Frame();
  EXPECT_EQ(crystalBody->collisionDetectionMode(), eng::CollisionDetectionMode2D::Discrete);
}

TEST_F(PickupsTest, TheShipsOlderConsumeCountsAnOreForTheZone) {
  Build(false);
  auto ore = world.Spawn("Ore");
  Duze::connectedObject = ore.ref();
  // A second reference to the ore, because connectedObject is cleared at the end and could not
  // show whether the ore itself was destroyed.
  const eng::Ref<eng::SceneObject> held = ore.ref();
  duze->ConsumeObject(ore.transform());
  world.Frames(59);
  EXPECT_EQ(game::MiningZone::CollectedOreCount(), 0);
  // After 59 frames the ore has shrunk 60 times by a factor of 0.95, to about 0.046 of its size.
  EXPECT_NEAR(held->transform()->localScale().x, std::pow(0.95f, 60.f),
              1e-4f);  // the first step runs at once
  world.Frames(2);
  EXPECT_FALSE(held);
  EXPECT_FALSE(Duze::connectedObject);
  EXPECT_EQ(game::MiningZone::CollectedOreCount(), 1);
}

}  // namespace
