/*
 * Checks how a MiningZone counts its ores, finds its spawn point, keeps shared ore totals and
 * repeats its radar call. The tests spawn a zone in the fixture's world, change its children or
 * add ores, then read the result from the component, the static counters or the world's log. The
 * instance and the counters are static and outlive a test's world, so the fixture resets them
 * before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/world/WorldFixture.h"
#include "world/MiningZone.h"

namespace {

using game::MiningZone;

class MiningZoneTest : public game::testing::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    MiningZone::ResetForTests();
  }
  void TearDown() override {
    // Undoes SetUp in reverse order. The world is a member of the fixture, so it still exists
    // here.
    MiningZone::ResetForTests();
    WorldFixture::TearDown();
  }
};

TEST_F(MiningZoneTest, CountsOresChildrenAndSpawnPoint) {
  auto zone = world.Spawn("Zone", {10.f, 0.f}).Add<MiningZone>();
  EXPECT_EQ(MiningZone::instance.get(), zone.component().get());
  zone.Child("Ore1").Tag("Ore");
  zone.Child("Rock");
  zone.Child("Ore2").Tag("Ore");
  zone.Child("Spawn", {1.f, 2.f, 0.f}).Tag("SpawnPoint");
  zone.Child("Spawn2", {5.f, 5.f, 0.f}).Tag("SpawnPoint");
  EXPECT_EQ(zone->GetTotalOres(), 2);

  // The zone stands at (10, 0) and the first marker at (1, 2, 0) inside it, which gives (11, 2,
  // 0). The second marker would give (15, 5, 0), so this also shows that the first one wins.
  const eng::Vector3 spawn = zone->GetSpawnPoint();
  EXPECT_EQ(spawn, eng::Vector3(11.f, 2.f, 0.f));
  EXPECT_TRUE(world.log().Contains("van spawnpoint (11.00, 2.00, 0.00)"));
}

TEST_F(MiningZoneTest, SpawnPointWithoutMarkerIsTheOrigin) {
  auto zone = world.Spawn("Zone", {3.f, 4.f}).Add<MiningZone>();
  EXPECT_EQ(zone->GetSpawnPoint(), eng::Vector3::zero);
  EXPECT_TRUE(world.log().Contains("van spawnpoint (0.00, 0.00, 0.00)"));
}

TEST_F(MiningZoneTest, TotalIsTakenOnceFromTheOresAddedAndCollectedCounts) {
  auto zone = world.Spawn("Zone").Add<MiningZone>();
  EXPECT_EQ(MiningZone::TotalOreCount(), 0);  // still 0: read again later
  auto a = world.Spawn("A");
  auto b = world.Spawn("B");
  zone->AddOre(a.transform());
  zone->AddOre(b.transform());
  EXPECT_EQ(MiningZone::TotalOreCount(), 2);
  zone->AddOre(world.Spawn("C").transform());
  EXPECT_EQ(MiningZone::TotalOreCount(), 2);  // kept once taken

  MiningZone::AddOreCount();
  MiningZone::AddOreCount();
  EXPECT_EQ(MiningZone::CollectedOreCount(), 2);
}

TEST_F(MiningZoneTest, RadarRepeatsOnScaledTimeAndToleratesDestroyedOres) {
  auto zone = world.Spawn("Zone").Add<MiningZone>();
  auto ore = world.Spawn("Ore");
  zone->AddOre(ore.transform());
  eng::Object::Destroy(ore.ref());
  EXPECT_TRUE(zone->IsInvoking("Radar"));
  world.Frames(30);  // a destroyed ore is skipped, nothing is logged
  EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u);
  // Asked again after the frames, because meeting the destroyed ore must not end the repetition.
  EXPECT_TRUE(zone->IsInvoking("Radar"));
}

}  // namespace
