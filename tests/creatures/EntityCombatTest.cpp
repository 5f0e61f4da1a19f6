// The generic creature in a fight: its shield and health, the bar, the noise it hears, its
// shots, the cube's pulse, and what it does without its optional parts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "game/AppController.h"
#include "player/CollisionListener.h"
#include "tests/creatures/CreatureFixture.h"
#include "world/CubeVsBabyController.h"

namespace game::testing {
namespace {

class EntityCombatTest : public CreatureFixture {};

TEST_F(EntityCombatTest, AShieldTakesAWholeHitGoesBelowZeroAndTheNextHitHidesIt) {
  Ship({8.f, 3.f, 0.f});
  Options o;
  o.shield = true;
  o.shieldObject = true;
  auto cube = Creature(o);
  ASSERT_TRUE(cube->ShieldEnabled);
  EXPECT_TRUE(cube->Shield->activeSelf());
  ASSERT_TRUE(cube->elementHealth);
  EXPECT_TRUE(cube->elementHealth->AllowShield);

  // Shield and health both start at 6. The shield takes the whole hit, 6 - 10 = -4, and the excess
  // of 4 is not passed on to health. The shield object stays visible and no damage effect appears,
  // although the state already changes to Damaged.
  cube->ChangeHealth(10.f, {0.f, 3.f, 0.f});
  EXPECT_FLOAT_EQ(cube->currentShield, -4.f);
  EXPECT_FLOAT_EQ(cube->currentHealth, 6.f);
  EXPECT_TRUE(cube->Shield->activeSelf());
  EXPECT_EQ(Copies("Damage"), 0);
  EXPECT_EQ(cube->CurrentState, State::Damaged);

  // The shield is spent, so this hit goes to health, 6 - 1 = 5, and leaves the shield value at -4.
  // Only now is the shield object hidden, and the damage effect and sound appear for the first
  // time.
  cube->ChangeHealth(1.f, {0.f, 3.f, 0.f});
  EXPECT_FLOAT_EQ(cube->currentShield, -4.f);
  EXPECT_FLOAT_EQ(cube->currentHealth, 5.f);
  EXPECT_FALSE(cube->Shield->activeSelf());
  EXPECT_EQ(Copies("Damage"), 1);
  EXPECT_EQ(Plays(Sounds::cube_damage), 1);
}

TEST_F(EntityCombatTest, CreaturesOfTheFirstPlanetHaveNoShieldUnlessItIsInvisible) {
  struct Case {
    const char* prefix;
    bool shieldObject;
    bool shielded;
  };
  // With the Level prefix the shield is refused only to a creature that has a shield object, which
  // is then hidden. Without that object the protection stays, as the third row shows.
  const Case cases[] = {{"Level", true, false}, {"Desert", true, true}, {"Level", false, true}};
  for (const Case& c : cases) {
    // Set before the creature is built, because the shield is decided during its set-up. No ship
    // is placed in this test, so set-up and damage must also work without one.
    AppController::PLANET_LEVEL_PREFIX = c.prefix;
    Options o;
    o.shield = true;
    o.shieldObject = c.shieldObject;
    auto cube = Creature(o);
    EXPECT_EQ(cube->ShieldEnabled, c.shielded) << c.prefix << c.shieldObject;
    if (c.shieldObject) {
      EXPECT_EQ(cube->Shield->activeSelf(), c.shielded) << c.prefix;
    }
    cube->ChangeHealth(2.f, {});
    // The hit of 2 is absorbed by a shield, leaving health at 6; without one, 6 - 2 = 4.
    EXPECT_FLOAT_EQ(cube->currentHealth, c.shielded ? 6.f : 4.f) << c.prefix << c.shieldObject;
    world->DestroyImmediate(cube->sceneObject());
  }
}

TEST_F(EntityCombatTest, DamageShowsTheBarAndScaresPeacefulSquidblobsAndWasps) {
  Ship({8.f, 3.f, 0.f});
  struct Case {
    Type type;
    Behaviour before;
    Behaviour after;
  };
  // The last two rows are the controls: a peaceful cube is not frightened, and an unfriendly
  // squidblob keeps its behaviour.
  const Case cases[] = {{Type::SquidBlob, Behaviour::Peaceful, Behaviour::Scared},
                        {Type::Wasp, Behaviour::Peaceful, Behaviour::Scared},
                        {Type::Cube, Behaviour::Peaceful, Behaviour::Peaceful},
                        {Type::SquidBlob, Behaviour::Unfriendly, Behaviour::Unfriendly}};
  for (const Case& c : cases) {
    auto creature = Creature(c.type, c.before);
    ASSERT_TRUE(creature->elementHealth);
    ElementHealth& bar = *creature->elementHealth;
    EXPECT_TRUE(bar.transform()->IsChildOf(creature->transform()));
    EXPECT_FLOAT_EQ(bar.y_offset, 0.35f);
    EXPECT_FLOAT_EQ(bar.z_offset, c.type == Type::Wasp ? -0.17f : 0.f);
    EXPECT_EQ(bar.EntityControllerElement, creature);
    // Moved off zero first, so that the zero read after the hit proves that damage restarted the
    // timer.
    bar.visibilityTimer = 5.f;
    creature->ChangeHealth(1.f, {});
    EXPECT_FLOAT_EQ(bar.visibilityTimer, 0.f);
    EXPECT_EQ(bar.transform()->localScale(), eng::Vector3(1.f, 1.f, 1.f));
    EXPECT_EQ(creature->CurrentEntityBehaviour, c.after);
    EXPECT_EQ(creature->CurrentState, State::Damaged);
    world->DestroyImmediate(creature->sceneObject());
  }
}

TEST_F(EntityCombatTest, ACubeHearsNoiseWithinThreeAndAHalfUnitsOfWhereItStarted) {
  Ship({20.f, 3.f, 0.f});
  auto cube = Creature(Type::Cube, Behaviour::Unfriendly, {10.f, 3.f, 0.f});
  // Stands on the same spot as the cube, so a difference in reaction can come only from its type.
  auto squid = Creature(Type::SquidBlob, Behaviour::Unfriendly, {10.f, 3.f, 0.f});
  world.Frame();
  auto mover = cube->GetComponent<TestNewMovement>();
  auto squidMover = squid->GetComponent<TestNewMovement>();
  // The cube started at x = 10, so 6.5 and 13.5 are exactly 3.5 away and still heard, while 6.49
  // and 13.51 are just too far. The noise is also one unit higher than the cube, about 3.64 away
  // in a straight line at the limits, so only the distance along x counts.
  for (float x : {6.5f, 13.5f, 10.f, 6.49f, 13.51f}) {
    const bool heard = x >= 6.5f && x <= 13.5f;
    // Cleared before each noise, so that a reaction to the previous one cannot pass for a new one.
    mover->target = {};
    mover->allowMove = false;
    ship->collisionListener->collisionPoint = {x, 4.f, 0.f};
    ship->collisionListener->NotifyListener();
    EXPECT_EQ(mover->allowMove, heard) << x;
    if (heard) {
      EXPECT_EQ(mover->target, eng::Vector3(x, 4.f, 0.f)) << x;
      EXPECT_EQ(cube->patrolTargetPoint, eng::Vector3(x, 4.f, 0.f)) << x;
      EXPECT_FLOAT_EQ(mover->speed, 1000.f) << x;
      EXPECT_TRUE(mover->continuousMove) << x;
    }
    EXPECT_FALSE(squidMover->allowMove) << "squidblobs ignore noise";
  }
  // A destroyed cube hears nothing more.
  world->DestroyImmediate(cube->sceneObject());
  ship->collisionListener->NotifyListener();
  // Destruction has to unsubscribe the cube, or the ship's event would go on calling into a
  // destroyed object. The squidblob is still alive here, so a count of zero also shows that it
  // holds no subscription.
  EXPECT_EQ(ship->collisionListener->ProcessCompleted.Count(), 0u);
}

TEST_F(EntityCombatTest, AnAggressiveCreatureShootsAtTheShipAlongTheLineFromTheShipToItsMuzzle) {
  Ship({0.f, 0.f, 0.f});
  struct Case {
    float muzzleZ;
  };
  for (const Case& c : {Case{0.f}, Case{30.f}}) {
    Options o;
    o.behaviour = Behaviour::Aggressive;
    // The ship is at the origin, so the line between them is a 3-4-5 triangle and the expected
    // direction has round components.
    o.position = {3.f, 4.f, 0.f};
    o.state = State::Attack;
    auto cube = Creature(o);
    auto muzzle = eng::ObjectBuilder(cube->sceneObject()).Child("Muzzle");
    muzzle.Euler({0.f, 0.f, c.muzzleZ});
    cube->ShootPos = muzzle.ref();
    cube->Bullet = world->LoadTemplate("Bullets/Entity");
    cube->BulletDamage = 7.f;
    cube->disableMove = false;
    world.Frame();
    ASSERT_EQ(Copies("Entity"), 1) << c.muzzleZ;
    eng::Ref<EntityBullet> bullet;
    for (eng::SceneObject* obj : world->Objects(true))
      if (obj->name() == "Entity(Clone)") bullet = obj->GetComponent<EntityBullet>();
    ASSERT_TRUE(bullet);
    EXPECT_FLOAT_EQ(bullet->damage, 7.f);
    EXPECT_FLOAT_EQ(bullet->speed, DuzeDataController::GetMaxSpeed() + 1.f);
    // At the root of the scene the bullet neither moves with the creature nor goes when the
    // creature is destroyed, which is why the test removes it separately.
    EXPECT_EQ(bullet->transform()->parent(), nullptr);
    // The angle of the line from ship to creature, about 53.13 degrees; the factor turns radians
    // into degrees. With the muzzle turned by 30, 53.13 + 360 - 30 = 383.13, which fmod brings
    // back to 23.13. Adding 360 first keeps the value positive.
    const float a = std::atan2(4.f, 3.f) * 57.29578f;
    // The bullet's own z angle after the half turn about y is -muzzleZ (taken in 0 to 360).
    EXPECT_NEAR(bullet->transform()->eulerAngles().z, std::fmod(a + 360.f - c.muzzleZ, 360.f), 1e-3f);
    if (c.muzzleZ == 0.f) {
      // It flies along its own -x: toward the ship.
      const eng::Vector3 heading = bullet->transform()->rotation() * eng::Vector3(-1.f, 0.f, 0.f);
      EXPECT_NEAR(heading.x, -0.6f, 1e-4f);
      EXPECT_NEAR(heading.y, -0.8f, 1e-4f);
    }
    EXPECT_EQ(Plays(Sounds::cube_shot), 1);
    EXPECT_TRUE(cube->shooting);
    world->DestroyImmediate(cube->sceneObject());
    world->DestroyImmediate(bullet->sceneObject());
    // Empties the call log, so that the second case counts only its own shot.
    eng::AudioManager::Current().ClearCalls();
  }
}

TEST_F(EntityCombatTest, ShotsAreSpacedByTheFireRate) {
  struct Case {
    EntityController::ShootSpeed speed;
    float wait;
  };
  using S = EntityController::ShootSpeed;
  const Case cases[] = {{S::Slowest, 0.8f}, {S::Slow, 0.6f}, {S::Fast, 0.4f}, {S::Fastest, 0.2f}};
  // A value outside the enum gets the same wait as Fastest.
  EXPECT_FLOAT_EQ(EntityController::GetSpeedValueForShootSpeed(static_cast<S>(9)), 0.2f);
  Ship({-40.f, 3.f, 0.f});
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(EntityController::GetSpeedValueForShootSpeed(c.speed), c.wait);
    // Built by hand with neither body nor mover. It stays inactive until the speed is set, because
    // waitBetweenBullets already has to be right straight after activation.
    auto b = world.Spawn("Shooter", {0.f, 3.f, 0.f}).Active(false);
    auto muzzle = b.Child("Muzzle");
    auto creature = b.Add<EntityController>();
    creature->CurrentEntityType = Type::Wasp;
    creature->CurrentEntityBehaviour = Behaviour::Aggressive;
    creature->CurrentState = State::Attack;
    creature->AttackSpeed = 0.f;
    creature->ShootingSpeed = c.speed;
    creature->ShootPos = muzzle.ref();
    creature->Bullet = world->LoadTemplate("Bullets/Entity");
    b.ref()->SetActive(true);
    EXPECT_FLOAT_EQ(creature->waitBetweenBullets, c.wait);
    std::vector<int> shotFrames;
    int before = Copies("Entity");
    // A hundred frames leave room for two shots even at the slowest rate, which may need 42 frames
    // between them.
    for (int frame = 0; frame < 100 && shotFrames.size() < 2; ++frame) {
      world.Frame();
      // Compared with the frame before and not with the start, so a bullet that disappears in
      // between does not hide a later shot.
      if (Copies("Entity") > before) shotFrames.push_back(frame);
      before = Copies("Entity");
    }
    ASSERT_EQ(shotFrames.size(), 2u);
    const int gap = shotFrames[1] - shotFrames[0];
    // A frame lasts 0.02 s, so a wait of 0.8 s is 40 frames, and up to two more are accepted.
    // Rounding matters because a float division can land just below a whole number, which a plain
    // cast would cut down by one.
    EXPECT_GE(gap, static_cast<int>(std::lround(c.wait / 0.02f))) << c.wait;
    EXPECT_LE(gap, static_cast<int>(std::lround(c.wait / 0.02f)) + 2) << c.wait;
    world->DestroyImmediate(creature->sceneObject());
  }
}

TEST_F(EntityCombatTest, NoShotAtADeadOrCubedShipNorByAnUnfriendlyCreature) {
  Ship({-5.f, 3.f, 0.f});
  struct Case {
    const char* name;
    Behaviour behaviour;
    bool dead;
    bool cubed;
  };
  const Case cases[] = {{"dead ship", Behaviour::Aggressive, true, false},
                        {"cubed ship", Behaviour::Aggressive, false, true},
                        {"unfriendly", Behaviour::Unfriendly, false, false}};
  for (const Case& c : cases) {
    ship->isDead = c.dead;
    ship->isCubed = c.cubed;
    Options o;
    o.behaviour = c.behaviour;
    o.state = State::Attack;
    auto cube = Creature(o);
    // The creature's own object serves as muzzle. With muzzle, bullet and attack state all
    // present, the lack of a shot can come only from the condition under test.
    cube->ShootPos = eng::Ref<eng::SceneObject>(cube->sceneObject());
    cube->Bullet = world->LoadTemplate("Bullets/Entity");
    // Called directly as well as reached through the frames below, so the refusal must hold on
    // both routes.
    cube->EnemyShootAttack();
    world.Frames(3);
    EXPECT_EQ(Copies("Entity"), 0) << c.name;
    world->DestroyImmediate(cube->sceneObject());
  }
}

TEST_F(EntityCombatTest, AHurtCubePulsesForTwentyFramesAndIsKnockedBack) {
  Ship({8.f, 3.f, 0.f});
  auto cube = Creature(Type::Cube, Behaviour::Unfriendly, {0.f, 3.f, 0.f});
  auto material = world->CreateDataAsset<eng::Material>();
  // 1 is the resting value that the pulse has to return to.
  material->DeclareFloat("_Contrast", 1.f);
  auto renderer = eng::ObjectBuilder(cube->sceneObject()).Child("Mesh").Add<eng::SkinnedMeshRenderer>();
  renderer->sharedMaterials = {material};
  cube->meshRenderer = renderer;
  world.Frame();

  // Knocked away from the hit point (to its right) with twice the bounce force.
  cube->ChangeHealth(1.f, {1.f, 3.f, 0.f});
  const eng::Vector2 knock = cube->GetComponent<eng::Rigidbody2D>()->velocity();
  EXPECT_NEAR(knock.x, -2.f * kBounceForce, 1e-4f);
  EXPECT_NEAR(knock.y, 0.f, 1e-4f);
  EXPECT_TRUE(cube->isBouncing);
  // The first value is read before a frame has run, because the hit itself already takes the first
  // step of the pulse.
  std::vector<float> values{renderer->materials()[0]->GetFloat("_Contrast")};
  // Thirty frames of 0.02 s are 0.6 s, enough to outlast both the twenty steps of the pulse and
  // the 0.3 s of bouncing.
  for (int i = 0; i < 30; ++i) {
    world.Frame();
    values.push_back(renderer->materials()[0]->GetFloat("_Contrast"));
  }
  int changes = 0;
  float last = 1.f;
  for (float v : values) {
    if (v != last) ++changes;
    last = v;
  }
  // Counting starts from the resting value, so the step taken by the hit is included. After the
  // twentieth the value holds still.
  EXPECT_EQ(changes, 20);
  // The first step takes the contrast to 1 - 7.04 = -6.04. The pulse then ends close to 1 without
  // passing it.
  EXPECT_FLOAT_EQ(values[0], 1.f - 11.f * 0.64f);
  EXPECT_GT(values.back(), 0.99f);
  EXPECT_LE(values.back(), 1.f);
  EXPECT_FALSE(cube->isBouncing) << "for 0.3 s";
  EXPECT_EQ(Plays(Sounds::cube_damage), 1);
}

TEST_F(EntityCombatTest, ACreatureWithoutItsOptionalPartsStillFightsIsCuredAndDies) {
  Ship({8.f, 3.f, 0.f});
  // Replaces the fixture's template, so the copy made for the creature carries no ElementHealth
  // and the creature has to manage without a bar.
  world.RegisterTemplate("GUI/ElementHealth", [](eng::ObjectBuilder&) {});  // no bar on it
  Options o;
  o.type = Type::Wasp;
  o.mover = false;
  o.effects = false;
  o.mutations = 1;
  auto wasp = Creature(o);
  world.Frame();
  EXPECT_FALSE(wasp->elementHealth);
  // None of the calls from here on may assume a mover, a bar or an effect; each must still update
  // state and target point.
  wasp->StartAttacking();
  EXPECT_EQ(wasp->CurrentState, State::Attack);
  wasp->StartPatrol();
  EXPECT_GT(wasp->patrolTargetPoint.x, wasp->startPos.x);
  wasp->ReactToNoiseOrAttack({1.f, 4.f, 0.f});
  EXPECT_EQ(wasp->patrolTargetPoint, eng::Vector3(1.f, 4.f, 0.f));
  wasp->RunForYourLife();
  // One hit both cures the mutation and costs health, 6 - 2 = 4. The following hit of 5 takes it
  // below zero and kills.
  wasp->ChangeHealth(2.f, {});
  EXPECT_FALSE(wasp->hasMutation) << "cured by the hit";
  EXPECT_FLOAT_EQ(wasp->currentHealth, 4.f);
  wasp->ChangeHealth(5.f, {});
  world.Frame();
  EXPECT_FALSE(wasp) << "it dies without a death effect";
}

TEST_F(EntityCombatTest, ADestroyedCubeEndsTheFightStopsItsLoopsAndStartsTheConversationOfItsScene) {
  Ship({8.f, 3.f, 0.f});
  auto scene = world.Spawn("CubeVsBaby").Add<CubeVsBabyController>();
  Options o;
  auto cube = Creature(o);
  // The cube has to sit under the controller's object before it dies, as that is how its death
  // reaches the conversation of the right scene.
  cube->transform()->SetParent(scene->transform());
  world.Frame();
  // Attacking marks the ship as in a fight and starts the alert loop. Death has to undo both, or
  // the ship would stay in the fight and the loop would play on with no creature left to stop it.
  cube->StartAttacking();
  EXPECT_TRUE(ship->IsInFight);
  EXPECT_EQ(Loops(Sounds::cube_alert), 1);
  // Without a shield, a hit of 10 against 6 health kills at once.
  cube->ChangeHealth(10.f, {});
  world.Frame();
  EXPECT_FALSE(cube);
  EXPECT_FALSE(ship->IsInFight);
  EXPECT_EQ(Plays(Sounds::cube_death), 1);
  EXPECT_EQ(Loops(Sounds::cube_alert), 0);
  EXPECT_EQ(Loops(Sounds::cube_idle), 0);
  EXPECT_EQ(scene->startConversationCalls, 1);
}

TEST_F(EntityCombatTest, TheVisionConeShowsOnceTheShipComesWithinTenUnitsAndIsStoppedWhenItLeaves) {
  Ship({12.f, 3.f, 0.f});
  Options o;
  auto cube = Creature(o);
  eng::Ref<FieldOfView> cone = eng::ObjectBuilder(cube->sceneObject()).Child("Cone").Add<FieldOfView>();
  cube->FieldOfViewGo = eng::Ref<eng::SceneObject>(cone->sceneObject());
  world.Frame();
  EXPECT_FALSE(cube->isNearDuze);
  EXPECT_TRUE(cone->switchCalls.empty());
  // The creature is at x = 0, so 9.9 is just inside the limit of ten and the 10.1 used later is
  // just outside.
  ship->transform()->SetPosition({9.9f, 3.f, 0.f});
  // Several frames inside the range must give one switch call only: the cone reacts to the ship
  // crossing the limit, not to its being near.
  world.Frames(3);
  EXPECT_TRUE(cube->isNearDuze);
  EXPECT_TRUE(cone->isDuzeNear);
  ASSERT_EQ(cone->switchCalls.size(), 1u) << "once per approach";
  EXPECT_TRUE(cone->switchCalls[0].isOn);
  EXPECT_FLOAT_EQ(cone->switchCalls[0].delay, 0.5f);
  ship->transform()->SetPosition({10.1f, 3.f, 0.f});
  world.Frame();
  EXPECT_FALSE(cube->isNearDuze);
  EXPECT_FALSE(cone->isDuzeNear);
  // Leaving stops the cone through its own call and adds no switch call, so the second entry below
  // can come only from the return.
  EXPECT_EQ(cone->stopFovCalls, 1);
  ship->transform()->SetPosition({9.f, 3.f, 0.f});
  world.Frame();
  EXPECT_EQ(cone->switchCalls.size(), 2u) << "a new approach";
}

TEST_F(EntityCombatTest, IdleLoopsByKindAndName) {
  Ship({8.f, 3.f, 0.f});
  Options warrior;
  warrior.type = Type::Wasp;
  // The name chooses between two wasps of the same type: this one gets the large buzz, while the
  // next, with the default name, gets the small one.
  warrior.name = "wasp_warrior_2";
  Creature(warrior);
  Options small;
  small.type = Type::Wasp;
  Creature(small);
  Creature(Type::SquidBlob, Behaviour::Peaceful);
  Creature(Type::Cube, Behaviour::Peaceful);
  world.Frame();
  EXPECT_EQ(Loops(Sounds::bee_buzz_large), 1);
  EXPECT_EQ(Loops(Sounds::bee_buzz_small), 1);
  EXPECT_EQ(Loops(Sounds::cube_idle), 1);
  // Four creatures but three voices, because the squidblob has no idle loop.
  EXPECT_EQ(eng::AudioManager::Current().Voices().size(), 3u);
}

}  // namespace
}  // namespace game::testing
