/*
 * Checks the laser gun's fire gap, stamina cost and bolt damage against the saved upgrade levels.
 * Each test writes levels straight into the live DuzeData and then reads the LaserGunLevels
 * getters, which take no arguments and so depend on that shared state. The cases cover the six
 * table rows, an ability that overrides the rows, and levels past both ends of the table.
 */
#include <gtest/gtest.h>

#include "game/DuzeDataController.h"
#include "player/LaserGunLevels.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

using C = DuzeDataController;

class LaserGunLevelsTest : public testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // D() dereferences the current data, so it has to be installed before a test calls Levels().
    C::SetDuzeData(*vexa::StorageManager::Data<DuzeData>());
  }
  static DuzeData& D() { return *C::currentDuzeData(); }
  static void Levels(int32_t fireRate, int32_t powerSource, int32_t firePower) {
    D().LG_FireRate = fireRate;
    D().LG_PowerSource = powerSource;
    D().LG_FirePower = firePower;
  }
};

TEST_F(LaserGunLevelsTest, TheTableByHangarLevel) {
  struct Case {
    int32_t level;
    // Damage makes up for the gap: in each row it equals 500 / gapMs, for example 500 / 300 = 5/3
    // at level 3 and 500 / 100 = 5 at level 5.
    float gapMs, stamina, damage;
  } cases[] = {
      {0, 500.f, 0.5f, 1.f},       {1, 500.f, 0.4f, 1.f},  {2, 400.f, 0.3f, 1.25f},
      {3, 300.f, 0.2f, 5.f / 3.f}, {4, 200.f, 0.1f, 2.5f}, {5, 100.f, 0.f, 5.f},
  };
  for (const Case& c : cases) {
    Levels(c.level, c.level, c.level);
    EXPECT_FLOAT_EQ(LaserGunLevels::CurrentFireGapMs(), c.gapMs) << c.level;
    EXPECT_FLOAT_EQ(LaserGunLevels::CurrentStaminaPerShot(), c.stamina) << c.level;
    EXPECT_FLOAT_EQ(LaserGunLevels::CurrentBoltDamage(), c.damage) << c.level;
  }
}

TEST_F(LaserGunLevelsTest, TheSpiderDroneGunFiresFastHitsHardAndCostsTheMost) {
  // By the table these levels would give 500 ms, 0.1 stamina and 1 damage, so the values expected
  // below can come only from the ability.
  Levels(1, 4, 0);
  C::GiveAbility(AbilityTypes::SpiderDroneGun);
  EXPECT_FLOAT_EQ(LaserGunLevels::CurrentFireGapMs(), 100.f);
  EXPECT_FLOAT_EQ(LaserGunLevels::CurrentBoltDamage(), 5.f);
  EXPECT_FLOAT_EQ(LaserGunLevels::CurrentStaminaPerShot(), 0.5f);
}

// A saved file can carry levels the hangar never gives: they stay inside the table.
TEST_F(LaserGunLevelsTest, LevelsOutsideTheHangarAreClamped) {
  // One step past the top must read as row 5, and -1 below as row 0.
  Levels(6, 6, 6);
  EXPECT_FLOAT_EQ(LaserGunLevels::CurrentFireGapMs(), 100.f);
  EXPECT_FLOAT_EQ(LaserGunLevels::CurrentStaminaPerShot(), 0.f);
  EXPECT_FLOAT_EQ(LaserGunLevels::CurrentBoltDamage(), 5.f);
  Levels(-1, -1, -1);
  EXPECT_FLOAT_EQ(LaserGunLevels::CurrentFireGapMs(), 500.f);
  EXPECT_FLOAT_EQ(LaserGunLevels::CurrentStaminaPerShot(), 0.5f);
  EXPECT_FLOAT_EQ(LaserGunLevels::CurrentBoltDamage(), 1.f);
  Levels(1000, 1000, 1000);
  EXPECT_FLOAT_EQ(LaserGunLevels::CurrentBoltDamage(), 5.f);
}

}  // namespace
}  // namespace game
