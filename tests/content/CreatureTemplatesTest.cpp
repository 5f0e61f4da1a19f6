// The creatures as the game ships them: every creature template carries its detector, its
// clips, its effects and its path mover; the cube its shield, its vision cone and its bullet;
// the floating bar and the route rings load.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Content.h"
#include "creatures/EntityBullet.h"
#include "creatures/EntityController.h"
#include "creatures/FieldOfView.h"
#include "creatures/TestNewMovement.h"
#include "engine/anim/Animation.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestWorld.h"
#include "game/AppController.h"
#include "game/DuzeDataController.h"
#include "storagemanager/StorageManager.h"
#include "world/ElementHealth.h"

namespace {

using game::EntityController;

class CreatureTemplatesTest : public ::testing::Test {
 protected:
  // Static state left by an earlier test is cleared first, then content is installed, then the
  // level is loaded, since Level_0 comes from that content. A failed ASSERT here keeps the test
  // body from running.
  void SetUp() override {
    Reset();
    ASSERT_TRUE(duze::InstallContent(world.world())) << ::testing::PrintToString(world.log().AllTexts());
    world->LoadScene("Level_0");
    world.Frame();
  }
  void TearDown() override { Reset(); }
  // These three keep state in statics that a new world does not clear, so it runs both before and
  // after each test.
  static void Reset() {
    game::AppController::ResetForTests();
    game::DuzeDataController::ResetForTests();
    vexa::StorageManager::ResetForTests();
  }
  // Counts from the start of the world, so a problem logged while SetUp loads the level fails the
  // tests that call this.
  [[nodiscard]] size_t Problems() {
    return world.log().Count(eng::LogType::Error) + world.log().Count(eng::LogType::Exception);
  }

  eng::testing::TestWorld world;
};

TEST_F(CreatureTemplatesTest, EveryCreatureHasItsDetectorClipsEffectsAndPathMover) {
  struct Case {
    const char* path;
    EntityController::EntityType type;
    std::vector<std::string> clips;
  };
  using T = EntityController::EntityType;
  // The clip names must be spelled as the animations have them, squidlob_walk included.
  // WaspWarrior shares the Wasp type, so the type alone does not tell the two apart.
  const std::vector<Case> cases = {
      {"Creatures/Cube", T::Cube, {"cube_alert", "cube_idle_01", "cube_idle_02"}},
      {"Creatures/SquidBlob", T::SquidBlob, {"squidlob_walk", "squidblob_idle"}},
      {"Creatures/Wasp", T::Wasp, {"fly_idle"}},
      {"Creatures/WaspWarrior", T::Wasp, {"fly_idle"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    eng::Ref<eng::SceneObject> copy = world->InstantiateTemplate(c.path);
    ASSERT_TRUE(copy);
    eng::Ref<EntityController> creature = copy->GetComponent<EntityController>();
    ASSERT_TRUE(creature);
    EXPECT_EQ(creature->CurrentEntityType, c.type);
    EXPECT_EQ(copy->tag(), "Enemy");
    ASSERT_TRUE(creature->Detector);
    EXPECT_TRUE(creature->Detector->isTrigger());
    // The detector has to sit on the creature's own object, not on a child.
    EXPECT_EQ(creature->Detector->sceneObject(), copy.get());
    ASSERT_TRUE(creature->EntityAnimaton);
    for (const std::string& clip : c.clips)
      EXPECT_NE(creature->EntityAnimaton->GetState(clip), nullptr) << clip;
    EXPECT_TRUE(creature->DeathEffect);
    EXPECT_TRUE(creature->DamageEffect);
    EXPECT_TRUE(copy->GetComponent<game::TestNewMovement>());
    EXPECT_TRUE(copy->GetComponent<eng::Rigidbody2D>());
    // Checked before any frame has run, so the bar must already exist when InstantiateTemplate
    // returns.
    ASSERT_TRUE(creature->elementHealth) << "the floating bar from its template";
    EXPECT_TRUE(creature->elementHealth->transform()->IsChildOf(copy->transform()));
    // Only the wasp type is required to bring mutations; for the others the list is not looked at.
    if (c.type == T::Wasp) {
      EXPECT_FALSE(creature->MutationList.empty());
    }
  }
  // The name is what tells the warrior from the plain wasp. The search is case-sensitive, so the
  // lower-case word must occur in it.
  EXPECT_NE(world->InstantiateTemplate("Creatures/WaspWarrior")->name().find("warrior"), std::string::npos);
  // Lets the five creatures made above run a little, so that faults in their updates reach the log
  // before it is counted.
  world.Frames(3);
  EXPECT_EQ(Problems(), 0u) << ::testing::PrintToString(world.log().AllTexts());
}

TEST_F(CreatureTemplatesTest, TheCubeShieldsLooksAndShootsWithItsOwnParts) {
  // Must be set before the template is instantiated: the new cube takes its shield setting from
  // this prefix, on with Desert and off with Level.
  game::AppController::PLANET_LEVEL_PREFIX = "Desert";
  eng::Ref<eng::SceneObject> copy = world->InstantiateTemplate("Creatures/Cube");
  ASSERT_TRUE(copy);
  eng::Ref<EntityController> cube = copy->GetComponent<EntityController>();
  ASSERT_TRUE(cube->Shield);
  // The shield must belong to this copy. A reference still pointing outside it would switch
  // something else on and off.
  EXPECT_TRUE(cube->Shield->transform()->IsChildOf(copy->transform()));
  EXPECT_TRUE(cube->ShieldEnabled);
  EXPECT_TRUE(cube->Shield->activeSelf());
  ASSERT_TRUE(cube->FieldOfViewGo);
  EXPECT_TRUE(cube->FieldOfViewGo->GetComponent<game::FieldOfView>());
  ASSERT_TRUE(cube->ShootPos);
  EXPECT_TRUE(cube->ShootPos->transform()->IsChildOf(copy->transform()));
  ASSERT_TRUE(cube->Bullet);
  // Bullet is what the cube fires, so the object it refers to must carry the bullet component.
  EXPECT_TRUE(cube->Bullet->GetComponent<game::EntityBullet>());
  EXPECT_TRUE(cube->meshRenderer);

  // On the first planet the same template has no shield.
  game::AppController::PLANET_LEVEL_PREFIX = "Level";
  eng::Ref<EntityController> plain =
      world->InstantiateTemplate("Creatures/Cube")->GetComponent<EntityController>();
  EXPECT_FALSE(plain->ShieldEnabled);
  // The shield object is still there without a planet that uses it; it is only inactive, so the
  // reference can be followed.
  EXPECT_FALSE(plain->Shield->activeSelf());
}

TEST_F(CreatureTemplatesTest, CreatureBulletsPassFriendsAndTheBarAndRingsLoad) {
  eng::Ref<eng::SceneObject> bullet = world->InstantiateTemplate("Creatures/CubeBullet");
  ASSERT_TRUE(bullet);
  const int bulletLayer = eng::LayerMask::NameToLayer("Bullet");
  const int friendLayer = eng::LayerMask::NameToLayer("Friend");
  EXPECT_EQ(bullet->layer(), bulletLayer);
  // Bullets and friends must be set to ignore each other. The Player check after it is the
  // counterexample: a matrix that ignored everything would fail there.
  EXPECT_TRUE(eng::Physics2D::GetIgnoreLayerCollision(bulletLayer, friendLayer));
  EXPECT_FALSE(eng::Physics2D::GetIgnoreLayerCollision(bulletLayer, eng::LayerMask::NameToLayer("Player")));

  eng::Ref<eng::SceneObject> bar = world->InstantiateTemplate("GUI/ElementHealth");
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->GetComponent<game::ElementHealth>());
  EXPECT_TRUE(world->InstantiateTemplate("Rings"));
  EXPECT_EQ(Problems(), 0u) << ::testing::PrintToString(world.log().AllTexts());
}

}  // namespace

namespace {

// Runs a real level instead of single templates, so the creatures work with the level's own
// objects and settings.
TEST(CreaturesInTheLevel, Level1sCreaturesLiveThroughTheLevelsFirstSecondsWithoutAFault) {
  eng::testing::TestWorld world;
  ASSERT_TRUE(duze::InstallContent(world.world()));
  world->LoadScene("Level_1");
  world.Frames(300);
  std::vector<game::EntityController*> creatures;
  // Creatures are gathered after the 300 frames and no frame follows, so the raw pointers stay
  // valid through the checks.
  for (eng::SceneObject* o : world->Objects(true))
    if (eng::Ref<game::EntityController> c = o->GetComponent<game::EntityController>())
      creatures.push_back(c.get());
  // All four must still be there after 300 frames. Adding a creature to Level_1 or removing one
  // means changing this number.
  EXPECT_EQ(creatures.size(), 4u);
  for (game::EntityController* c : creatures) {
    // A position that has become NaN or infinite need not log anything, so it is checked directly.
    EXPECT_TRUE(std::isfinite(c->transform()->position().x)) << c->name();
    EXPECT_TRUE(c->elementHealth) << c->name();
  }
  EXPECT_EQ(world.log().Count(eng::LogType::Error) + world.log().Count(eng::LogType::Exception), 0u)
      << ::testing::PrintToString(world.log().AllTexts());
}

}  // namespace
