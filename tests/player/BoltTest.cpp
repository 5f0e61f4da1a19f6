/*
 * Lays laser and cannon bolts over other objects and checks whether the bolt survives, whether an
 * explosion appears and what damage arrives. Bolt and Target build overlapping bodies, and two
 * frames are enough for the contact to be handled. SetUp fixes the fire power, so that the
 * player's damage is a known 1.25. Looped cases share one world, which is why each pass clears
 * away what it made.
 */
#include <gtest/gtest.h>

#include <string>

#include "creatures/DesertWormMediumController.h"
#include "creatures/EntityBossSmallPartController.h"
#include "creatures/EntityController.h"
#include "creatures/WaspQueenPartController.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/Cannon.h"
#include "player/Ufo_Laser.h"
#include "tests/player/WeaponsFixture.h"
#include "world/Destroyable.h"

namespace game {
namespace {

// SetUp gives this number the name "Player"; the tests then put objects on the layer by number.
constexpr int kPlayerLayer = 13;

class BoltTest : public testing::WeaponsFixture {
 protected:
  void SetUp() override {
    WeaponsFixture::SetUp();
    eng::LayerMask::SetLayerName(kPlayerLayer, "Player");
    // An empty template is enough, because Explosions only looks for objects by name.
    world.RegisterTemplate("Explosion01", [](eng::ObjectBuilder&) {});
    DuzeDataController::SetUpgradeElementLevel(
        UpgradePanelGUIElementController::UpgradePanelGUIElements::LG_FirePower, 2);  // d = 1.25
  }

  // A bolt at x, moving nowhere, with a solid box and a kinematic body.
  eng::Ref<Ufo_Laser> Bolt(const std::string& tag, bool canDamageDuze = false, bool trigger = false,
                           eng::Vector3 at = {}) {
    auto b = world.Spawn("Bolt", at).Tag(tag);
    b.Add<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Kinematic);
    b.Add<eng::BoxCollider2D>({.size = {0.2f, 0.2f}, .isTrigger = trigger});
    auto laser = b.Add<Ufo_Laser>();
    // Without speed, the overlap at the spawn point is the only cause of a contact.
    laser->speed = 0.f;
    laser->canDamageDuze = canDamageDuze;
    return laser;
  }
  // A resting body the bolt touches.
  eng::ObjectBuilder Target(const std::string& tag, int layer = 0, eng::Vector3 at = {}) {
    auto t = world.Spawn("Target", at).Tag(tag).Layer(layer);
    // Without gravity the target stays where it overlaps the bolt instead of falling away before
    // the contact.
    t.Add<eng::Rigidbody2D>()->SetGravityScale(0.f);
    t.Add<eng::BoxCollider2D>({.size = {1.f, 1.f}});
    return t;
  }
  // Counts by name prefix: rfind with position 0 can only match at the start, so an instance whose
  // name has something appended is counted as well.
  [[nodiscard]] int Explosions() {
    int n = 0;
    for (eng::SceneObject* o : world->Objects(false))
      if (o->name().rfind("Explosion01", 0) == 0) ++n;
    return n;
  }
};

// To be ignored means that the bolt lives on and leaves no explosion. What counts is the layer in
// the first case and the tag of the other object in the rest.
TEST_F(BoltTest, ContactsTheShipsBoltsIgnore) {
  struct Case {
    const char* name;
    std::string boltTag, otherTag;
    int otherLayer;
  } cases[] = {
      {"a laser on the player layer", "Laser", "Untagged", kPlayerLayer},
      {"laser on laser", "Laser", "Laser", 0},
      {"a detector", "Laser", "Detector", 0},
      {"the claw's detector", "Scaler", "GrabDetector", 0},
      {"a storm", "Laser", "DesertStorm", 0},
  };
  for (const Case& c : cases) {
    auto bolt = Bolt(c.boltTag);
    auto target = Target(c.otherTag, c.otherLayer);
    world.Frames(2);
    EXPECT_TRUE(bolt) << c.name;
    EXPECT_EQ(Explosions(), 0) << c.name;
    // Both objects go before the next case, whose bolt would otherwise overlap them. The bolt is
    // checked first because a failed EXPECT does not end the loop.
    world->DestroyImmediate(target.object());
    if (bolt) world->DestroyImmediate(bolt->sceneObject());
  }
}

// Whatever it hits here, the bolt ends. An explosion depends on the bolt's tag, and damage depends
// on the component found on the target and, for a boss part, on the target's Enemy tag.
TEST_F(BoltTest, WhatABoltDoesToWhatItHits) {
  enum class Kind { Plain, Creature, Wasp, Destroyable, BossPart, QueenPart, Worm, BossPartNotEnemy };
  struct Case {
    const char* name;
    // Picks the component given to the target and the checks made after the hit.
    Kind kind;
    std::string boltTag;
    bool explodes;
  } cases[] = {
      {"a wall", Kind::Plain, "Laser", true},
      {"a creature", Kind::Creature, "Laser", true},
      {"a wasp", Kind::Wasp, "Laser", true},
      {"a destroyable", Kind::Destroyable, "Laser", true},
      {"the small boss", Kind::BossPart, "Laser", true},
      {"the wasp queen", Kind::QueenPart, "Laser", true},
      {"a worm", Kind::Worm, "Laser", true},
      {"a boss part not tagged Enemy", Kind::BossPartNotEnemy, "Laser", true},
      {"a bolt not tagged Laser", Kind::Creature, "Scaler", false},
  };
  const float d = 1.25f;
  for (const Case& c : cases) {
    // Only the wall and the last boss part go without the Enemy tag. The target is 1 wide and
    // centred at 0.3, so its left edge at -0.2 still covers the bolt at the origin.
    auto target = Target(c.kind == Kind::BossPartNotEnemy || c.kind == Kind::Plain ? "Untagged" : "Enemy", 0,
                         {0.3f, 0.f, 0.f});
    // These stay null unless the case creates the component, so the checks below can test the
    // reference itself.
    eng::Ref<EntityController> creature;
    eng::Ref<eng::SceneObject> mutation;
    eng::Ref<Destroyable> destroyable;
    eng::Ref<EntityBossSmallPartController> bossPart;
    eng::Ref<WaspQueenPartController> queenPart;
    eng::Ref<DesertWormMediumController> worm;
    switch (c.kind) {
      case Kind::Creature:
        creature = target.Add<EntityController>();
        break;
      case Kind::Wasp: {
        // The mutation is read when the creature is created.
        target->SetActive(false);
        creature = target.Add<EntityController>();
        creature->CurrentEntityType = EntityController::EntityType::Wasp;
        mutation = target.Child("Mutation");
        creature->MutationList = {mutation};
        target->SetActive(true);
        break;
      }
      case Kind::Destroyable:
        destroyable = target.Add<Destroyable>();
        break;
      case Kind::BossPart:
      case Kind::BossPartNotEnemy:
        bossPart = target.Add<EntityBossSmallPartController>();
        worm = target.Add<DesertWormMediumController>();  // only the first of the parts is hit
        break;
      case Kind::QueenPart:
        queenPart = target.Add<WaspQueenPartController>();
        break;
      case Kind::Worm:
        worm = target.Add<DesertWormMediumController>();
        break;
      case Kind::Plain:
        break;
    }
    auto bolt = Bolt(c.boltTag);
    world.Frames(2);
    EXPECT_FALSE(bolt) << c.name;
    EXPECT_EQ(Explosions(), c.explodes ? 1 : 0) << c.name;
    // Both creature cases come through here, so the bolt tagged Scaler does the same damage and
    // only lacks the explosion.
    if (c.kind == Kind::Creature) {
      EXPECT_FLOAT_EQ(creature->currentHealth, creature->MaxHealth - d) << c.name;
    }
    if (c.kind == Kind::Wasp) {
      EXPECT_FLOAT_EQ(creature->currentHealth, creature->MaxHealth) << c.name;  // cured, not hurt
      EXPECT_FALSE(mutation->activeSelf()) << c.name;
      EXPECT_EQ(creature->CurrentEntityBehaviour, EntityController::EntityBehaviour::Peaceful) << c.name;
    }
    if (destroyable) {
      // A Destroyable receives a signed change, -1.25, while the boss, queen and worm parts below
      // receive the amount as a positive number.
      EXPECT_EQ(destroyable->healthChanges, std::vector<float>{-d}) << c.name;
    }
    if (c.kind == Kind::BossPart) {
      EXPECT_EQ(bossPart->healthChanges, std::vector<float>{d}) << c.name;
      EXPECT_TRUE(worm->healthChanges.empty()) << c.name;
    }
    // Without the Enemy tag the part is treated like a wall: the bolt explodes on it and the part
    // is not told.
    if (c.kind == Kind::BossPartNotEnemy) {
      EXPECT_TRUE(bossPart->healthChanges.empty()) << c.name;
    }
    if (queenPart) {
      EXPECT_EQ(queenPart->healthChanges, std::vector<float>{d}) << c.name;
    }
    if (c.kind == Kind::Worm) {
      EXPECT_EQ(worm->healthChanges, std::vector<float>{d}) << c.name;
    }
    world->DestroyImmediate(target.object());
    // An explosion left over from this pass would be added to the count of the next one.
    for (eng::SceneObject* o : world->Objects(false))
      if (o->name().rfind("Explosion01", 0) == 0) world->DestroyImmediate(o);
  }
}

// A trigger contact ends the bolt quietly. Even the Enemy zone yields no explosion, unlike the
// solid contacts above.
TEST_F(BoltTest, ABoltEndsOnTriggersButThoseItIgnores) {
  for (auto [tag, ends] :
       {std::pair{"Detector", false}, std::pair{"GrabDetector", false}, std::pair{"DesertStorm", false},
        std::pair{"Untagged", true}, std::pair{"Enemy", true}}) {
    // The last argument makes the bolt's own box a trigger too. The zone has no body, so the bolt
    // brings the only one.
    auto bolt = Bolt("Laser", false, true);
    auto zone = world.Spawn("Zone").Tag(tag);
    zone.Add<eng::BoxCollider2D>({.size = {2.f, 2.f}, .isTrigger = true});
    world.Frames(2);
    EXPECT_EQ(!bolt, ends) << tag;
    EXPECT_EQ(Explosions(), 0) << tag;
    world->DestroyImmediate(zone.object());
    if (bolt) world->DestroyImmediate(bolt->sceneObject());
  }
}

TEST_F(BoltTest, ABoltFliesAlongItsOwnRightAxisForFiveSeconds) {
  // Half a turn about y points the right axis to -x. At the default speed the bolt covers 2 units
  // in the first second, hence x = -2.
  auto b = world.Spawn("Bolt").Euler({0.f, 180.f, 0.f});  // facing left
  eng::Ref<Ufo_Laser> laser = b.Add<Ufo_Laser>();
  world.RunFor(1.0);
  EXPECT_NEAR(b.transform()->position().x, -2.f, 0.05f);
  // 1.0 + 3.9 = 4.9 s, still inside the lifetime of five seconds; the 0.2 s that follow bring it
  // to 5.1 s.
  world.RunFor(3.9);
  EXPECT_TRUE(laser);
  world.RunFor(0.2);
  EXPECT_FALSE(laser);
}

TEST_F(BoltTest, ThePlayersBoltNeverHurtsTheShip) {
  auto duze = Ship({0.3f, 0.f, 0.f}, false);
  duze->sceneObject()->SetLayer(kPlayerLayer);
  auto body = duze->GetComponent<eng::Rigidbody2D>();
  duze->sceneObject()->AddComponent<eng::BoxCollider2D>(eng::BoxCollider2D::Def{.size = {1.f, 1.f}});
  DuzeDataController::SetCompleteTutorial(true);
  world.RunFor(1.0);
  const float before = Duze::health;
  // Bolt leaves canDamageDuze false by default, and the ship stands on the player layer, which the
  // ship's own lasers ignore.
  auto bolt = Bolt("Laser");
  world.Frames(2);
  EXPECT_TRUE(bolt);  // passes through the ship
  EXPECT_FLOAT_EQ(Duze::health, before);
  (void)body;
}

TEST_F(BoltTest, ACannonBoltTakesExactlyFiveFromTheShipWhateverTheUpgrades) {
  // The lowest and a high fire power must give the same 5, which shows that the upgrade does not
  // scale a cannon's bolt. The level set in SetUp is replaced in each pass.
  for (int firePower : {0, 5}) {
    DuzeDataController::SetUpgradeElementLevel(
        UpgradePanelGUIElementController::UpgradePanelGUIElements::LG_FirePower, firePower);
    auto duze = Ship({0.3f, 0.f, 0.f}, false);
    duze->sceneObject()->AddComponent<eng::BoxCollider2D>(eng::BoxCollider2D::Def{.size = {1.f, 1.f}});
    duze->IgnoreCollisionTags.push_back("Cannon");  // the ship's own contact rules stay out of it
    DuzeDataController::SetCompleteTutorial(true);
    world->AdvanceRealTime(1.0);  // past the rate limit of health changes
    world.Frame();
    const float before = Duze::health;
    // Health stops at zero, so with 5 or less the full loss could not be seen.
    ASSERT_GT(before, 5.f);
    auto bolt = Bolt("Cannon", true);
    world.Frames(2);
    EXPECT_FALSE(bolt) << firePower;
    EXPECT_FLOAT_EQ(Duze::health, before - 5.f) << firePower;
    world->DestroyImmediate(duze->sceneObject());
    // Health is static and outlives the destroyed ship; the second pass needs a fresh start.
    Duze::ResetForTests();
  }
}

TEST_F(BoltTest, ACannonFiresOneBoltFromItsTubeThatCanHurtTheShip) {
  // The template adds the component and nothing else, so the flag and the pose checked below come
  // from Shoot.
  world.RegisterTemplate("Bolts/Cannon", [](eng::ObjectBuilder& b) { b.Add<Ufo_Laser>(); });
  auto cannon = world.Spawn("Cannon", {5.f, 5.f, 0.f}).Add<Cannon>();
  auto tube = world.Spawn("Tube", {4.f, 6.f, 2.f}).Euler({0.f, 0.f, 45.f});
  cannon->Tube = tube;
  cannon->Bullet = world->LoadTemplate("Bolts/Cannon");
  cannon->Shoot();
  eng::Ref<Ufo_Laser> bolt;
  // Bolts are spawned by the cannon and not handed back, so the scene is searched for one.
  for (eng::SceneObject* o : world->Objects(false))
    if (auto l = o->GetComponent<Ufo_Laser>()) bolt = l;
  ASSERT_TRUE(bolt);
  EXPECT_TRUE(bolt->canDamageDuze);
  // x and y come from the tube and not from the cannon at (5, 5), while the tube's z of 2 is
  // flattened to 0. The rotation is the tube's as well.
  EXPECT_EQ(bolt->transform()->position(), eng::Vector3(4.f, 6.f, 0.f));
  EXPECT_NEAR(bolt->transform()->eulerAngles().z, 45.f, 1e-3f);
}

}  // namespace
}  // namespace game
