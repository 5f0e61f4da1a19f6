// The ship's weapons as shipped: the laser first in the ship's weapon list with everything its
// shots and beams use, and every bolt a template with a bolt component and a collider.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Content.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"
#include "player/Cannon.h"
#include "player/Duze.h"
#include "player/ShootController.h"
#include "player/Ufo_Laser.h"

namespace {

// Installs the shipped content into a new world for each test. The tests mostly read templates
// directly; only the cannon test makes an instance, because it has to fire.
class WeaponContent : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(duze::InstallContent(world.world())); }

  // The bolt templates the game ships: the Bolts folder and every bolt the ship and the cannon
  // name.
  std::vector<eng::Ref<eng::SceneObject>> Bolts() {
    // The same bolt can appear more than once, for example when a weapon names one from the
    // folder. That is harmless here, as the checks only read it.
    std::vector<eng::Ref<eng::SceneObject>> out;
    const std::filesystem::path folder = std::filesystem::path(DUZE_SOURCE_DIR) / "content/resources/Bolts";
    // Each entry's file name without its last extension becomes a template name, so a new bolt in
    // the folder is tested without a change here. Subfolders are not descended into, and a missing
    // folder makes the iterator throw.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      out.push_back(world->LoadTemplate("Bolts/" + entry.path().stem().string()));
    auto ship = world->LoadTemplate("Duze")->GetComponent<game::Duze>();
    for (const game::Weapon& w : ship->WeaponList) {
      // A weapon may go without either bolt, so nulls are skipped here. The two Bullet fields
      // below are pushed unchecked, and a null there fails the test's ASSERT_TRUE(bolt).
      if (w.bullet) out.push_back(w.bullet);
      if (w.alternateBullet) out.push_back(w.alternateBullet);
    }
    out.push_back(world->LoadTemplate("Kit/Cannon")->GetComponent<game::Cannon>()->Bullet);
    out.push_back(world->LoadTemplate("Duze")->GetComponent<game::ShootController>()->Bullet);
    return out;
  }

  eng::testing::TestWorld world;
};

TEST_F(WeaponContent, EveryBoltHasABoltComponentAndACollider) {
  const auto bolts = Bolts();
  // The cannon and the shoot controller always add two entries, so three means that the folder or
  // the weapon list gave at least one as well.
  ASSERT_GE(bolts.size(), 3u);
  for (const auto& bolt : bolts) {
    ASSERT_TRUE(bolt);
    // Names the bolt in any failure below; it reads the bolt, so it has to follow the null check.
    SCOPED_TRACE(bolt->name());
    EXPECT_TRUE(bolt->IsTemplate());
    // The bolt component has to be on the bolt itself, while the collider may sit on a child.
    EXPECT_TRUE(bolt->GetComponent<game::Ufo_Laser>());
    EXPECT_TRUE(bolt->GetComponentInChildren<eng::Collider2D>(true));
  }
}

TEST_F(WeaponContent, TheShipsFirstWeaponIsTheLaserWithEverythingItUses) {
  auto ship = world->LoadTemplate("Duze")->GetComponent<game::Duze>();
  ASSERT_FALSE(ship->WeaponList.empty());
  const game::Weapon& laser = ship->WeaponList.front();
  EXPECT_EQ(laser.id, game::Weapons::Laser);
  EXPECT_TRUE(laser.weapon);
  EXPECT_TRUE(laser.alternate);
  // The effects are asserted because the next checks dereference them; the other parts use EXPECT,
  // so one run reports every missing one.
  ASSERT_TRUE(laser.effect);
  ASSERT_TRUE(laser.alternateEffect);
  EXPECT_TRUE(laser.effect->GetComponent<eng::ParticleSystem>());
  EXPECT_TRUE(laser.alternateEffect->GetComponent<eng::ParticleSystem>());
  EXPECT_TRUE(laser.bullet);
  EXPECT_TRUE(laser.alternateBullet);
  EXPECT_TRUE(laser.beam1);
  EXPECT_TRUE(laser.beam2);
  EXPECT_TRUE(laser.icon);
  EXPECT_TRUE(laser.outlineEffect);
  auto shooter = ship->GetComponent<game::ShootController>();
  ASSERT_TRUE(shooter);
  EXPECT_TRUE(shooter->ShootPos);
  EXPECT_TRUE(shooter->Bullet);
}

TEST_F(WeaponContent, TheCannonFiresABoltThatCanHurtTheShip) {
  auto cannon = world->InstantiateTemplate("Kit/Cannon")->GetComponent<game::Cannon>();
  ASSERT_TRUE(cannon);
  cannon->Shoot();
  // Stays false if no object carries a bolt component, so a shot that creates nothing fails as
  // well as one that cannot hurt the ship.
  bool fired = false;
  for (eng::SceneObject* o : world->Objects(false))
    if (auto bolt = o->GetComponent<game::Ufo_Laser>()) fired = bolt->canDamageDuze;
  EXPECT_TRUE(fired);
}

TEST_F(WeaponContent, TheExplosionLoads) { EXPECT_TRUE(world->LoadTemplate("Explosion01")); }

}  // namespace
