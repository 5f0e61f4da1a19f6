// The generic creature's states: what moves it from one to the next, and when.
#include <gtest/gtest.h>

#include "engine/scene/Phase.h"
#include "engine/scene/Time.h"
#include "tests/creatures/CreatureFixture.h"

namespace game::testing {
namespace {

class EntityStatesTest : public CreatureFixture {};

// Both the frame step and the physics step can take a creature out of Damaged, and whichever runs
// first decides. The cooldown shows which one it was for a fleeing creature: 0.4 after the frame
// step, 0.7 after the physics step.
TEST_F(EntityStatesTest, ADamagedCreatureAttacksOrFleesByItsBehaviourAndByTheStepThatComesFirst) {
  struct Case {
    const char* name;
    Behaviour behaviour;
    bool physicsFirst;
    bool shipCubed;
    State state;
    float speed;
  };
  const float attack = 0.4f;  // AttackSpeed
  const Case cases[] = {
      {"unfriendly, frame first", Behaviour::Unfriendly, false, false, State::Attack, attack},
      {"aggressive, frame first", Behaviour::Aggressive, false, false, State::Attack, attack},
      {"peaceful, frame first", Behaviour::Peaceful, false, false, State::Flee, attack},
      {"scared, frame first", Behaviour::Scared, false, false, State::Flee, attack},
      {"unfriendly, physics first: turns, then the frame attacks", Behaviour::Unfriendly, true, false,
       State::Attack, attack},
      {"peaceful, physics first", Behaviour::Peaceful, true, false, State::Flee, 0.7f},
      {"unfriendly, physics first, ship in cube form", Behaviour::Unfriendly, true, true, State::Flee, 0.7f},
  };
  Ship({8.f, 3.f, 0.f});
  for (const Case& c : cases) {
    // The form is set before the damage because it changes the outcome: in the physics step an
    // unfriendly wasp flees from a cubed ship instead of attacking.
    ship->isCubed = c.shipCubed;
    auto creature = Creature(Type::Wasp, c.behaviour);
    world.Frame();
    creature->ChangeHealth(1.f, {0.f, 0.f, 0.f});
    EXPECT_EQ(creature->CurrentState, State::Damaged) << c.name;
    EXPECT_FLOAT_EQ(creature->currentAttackSpeed, 0.2f) << c.name;
    // At time scale 0 a frame runs no physics step.
    eng::Time::SetTimeScale(c.physicsFirst ? 1.f : 0.f);
    world.Frame();
    // The time scale is global, so it is restored at once. Left at 0, it would stop physics for
    // the following cases.
    eng::Time::SetTimeScale(1.f);
    EXPECT_EQ(creature->CurrentState, c.state) << c.name;
    EXPECT_FLOAT_EQ(creature->currentAttackSpeed, c.speed) << c.name;
    if (c.state == State::Attack) {
      EXPECT_FLOAT_EQ(creature->contactTime, 100.f) << c.name;
    }
    world->DestroyImmediate(creature->sceneObject());
  }
}

// Contact time builds up while the ship is inside the detector, and the attack starts once it
// exceeds 2 s. A scared creature doesn't wait for contact and flees in its first frame.
TEST_F(EntityStatesTest, AnAlertCreatureAttacksOnceTheShipHasStayedPastTheThresholdAndAScaredOneFlees) {
  Ship({0.6f, 3.f, 0.f});  // inside the detector, clear of the body
  Options o;
  o.state = State::Alert;
  auto cube = Creature(o);
  int frames = 0;
  // The cap of 200 frames ends the loop if the state never changes, and the check after it then
  // fails instead of hanging.
  while (cube->CurrentState == State::Alert && frames < 200) {
    world.Frame();
    ++frames;
  }
  EXPECT_EQ(cube->CurrentState, State::Attack);
  EXPECT_GE(frames, 100) << "contact must exceed 2 s";
  // 100 frames make 2 s; the few extra ones leave room for the contact to be noticed and the
  // threshold to be passed.
  EXPECT_LE(frames, 103);
  EXPECT_TRUE(ship->IsInFight);

  Options scared;
  scared.type = Type::SquidBlob;
  scared.behaviour = Behaviour::Scared;
  scared.state = State::Alert;
  // At x = 20 the squidblob is far from the ship, so its flight can't come from a contact.
  scared.position = {20.f, 3.f, 0.f};
  auto squid = Creature(scared);
  world.Frame();
  EXPECT_EQ(squid->CurrentState, State::Flee);
  EXPECT_FLOAT_EQ(squid->currentAttackSpeed, 0.7f);
}

// StartAttacking has three outcomes: it attacks, does nothing, or, for a peaceful creature that
// isn't a cube, turns it Scared and sends it on a continuous flight. A peaceful cube does attack
// and stays Peaceful.
TEST_F(EntityStatesTest, TheAttackEntryByKindAndBehaviour) {
  struct Case {
    const char* name;
    Type type;
    Behaviour behaviour;
    bool attacks;
    Behaviour after;
    bool flies;
  };
  const Case cases[] = {
      {"cube", Type::Cube, Behaviour::Unfriendly, true, Behaviour::Unfriendly, false},
      {"peaceful cube", Type::Cube, Behaviour::Peaceful, true, Behaviour::Peaceful, false},
      {"unfriendly wasp", Type::Wasp, Behaviour::Unfriendly, true, Behaviour::Unfriendly, false},
      {"aggressive wasp", Type::Wasp, Behaviour::Aggressive, false, Behaviour::Aggressive, false},
      {"peaceful wasp flees", Type::Wasp, Behaviour::Peaceful, false, Behaviour::Scared, true},
      {"unfriendly squidblob", Type::SquidBlob, Behaviour::Unfriendly, false, Behaviour::Unfriendly, false},
      {"peaceful squidblob flees", Type::SquidBlob, Behaviour::Peaceful, false, Behaviour::Scared, true},
  };
  Ship({8.f, 3.f, 0.f});
  for (const Case& c : cases) {
    // An attack in an earlier case leaves this flag set, which would hide a case that wrongly sets
    // it.
    ship->IsInFight = false;
    auto creature = Creature(c.type, c.behaviour);
    world.Frame();
    auto mover = creature->GetComponent<TestNewMovement>();
    // The repeat must be running beforehand, otherwise the later check that the attack cancelled
    // it would prove nothing.
    ASSERT_TRUE(mover->IsInvoking("UpdatePath")) << c.name;
    creature->StartAttacking();
    EXPECT_EQ(creature->CurrentState == State::Attack, c.attacks) << c.name;
    EXPECT_EQ(ship->IsInFight, c.attacks) << c.name;
    EXPECT_EQ(creature->CurrentEntityBehaviour, c.after) << c.name;
    if (c.attacks) {
      EXPECT_FLOAT_EQ(creature->contactTime, 100.f) << c.name;
      EXPECT_FLOAT_EQ(creature->currentAttackSpeed, creature->AttackSpeed) << c.name;
      EXPECT_FALSE(creature->Detector->enabled()) << c.name;
      EXPECT_FALSE(mover->enabled()) << c.name;
      // Disabling the mover isn't relied on to stop its repeating path request, so the cancel is
      // checked separately.
      EXPECT_FALSE(mover->IsInvoking("UpdatePath")) << c.name;
      EXPECT_EQ(creature->EntityAnimaton->IsPlaying(c.type == Type::Cube ? "cube_alert" : "fly_idle"), true)
          << c.name;
    } else {
      EXPECT_TRUE(mover->enabled()) << c.name;
      EXPECT_EQ(mover->allowMove, c.flies) << c.name;
      if (c.flies) {
        EXPECT_TRUE(mover->continuousMove) << c.name;
        EXPECT_FLOAT_EQ(mover->speed, 200.f) << c.name;
      }
    }
    world->DestroyImmediate(creature->sceneObject());
  }
}

// The alert loop serves as the guard against entering twice. Changing the state directly to Alert
// doesn't stop that loop, so StartAttacking sees it playing and leaves the state alone.
TEST_F(EntityStatesTest, ACubesAttackSwapsItsIdleLoopForTheAlertLoopAndAPlayingAlertLoopBlocksAReentry) {
  Ship({8.f, 3.f, 0.f});
  auto cube = Creature(Type::Cube, Behaviour::Unfriendly);
  world.Frame();
  EXPECT_EQ(Loops(Sounds::cube_idle), 1);
  cube->StartAttacking();
  EXPECT_EQ(Loops(Sounds::cube_idle), 0);
  EXPECT_EQ(Loops(Sounds::cube_alert), 1);
  // Back in Alert while the alert loop still plays: no second entry.
  cube->ChangeEntityState(State::Alert);
  cube->StartAttacking();
  EXPECT_EQ(cube->CurrentState, State::Alert);
  EXPECT_EQ(Loops(Sounds::cube_alert), 1);
}

// A single StopAttacking call doesn't end the attack. Repeated calls add up the time out of sight,
// and the one that completes 2 s returns the cube to Idle and starts its patrol.
TEST_F(EntityStatesTest, AnAttackEndsAfterTwoSecondsOutOfSightAndTheCubePatrolsAgain) {
  Ship({8.f, 3.f, 0.f});
  auto cube = Creature(Type::Cube, Behaviour::Unfriendly);
  world.Frame();
  cube->StartAttacking();
  auto mover = cube->GetComponent<TestNewMovement>();
  int calls = 0;
  while (cube->CurrentState == State::Attack && calls < 200) {
    world.Frame();
    cube->StopAttacking();  // as the field of view does every late step while it sees nothing
    ++calls;
  }
  // 2 s at 0.02 s a frame are 100 calls, and one more is allowed for rounding in the summed time.
  EXPECT_GE(calls, 100);
  EXPECT_LE(calls, 101);
  EXPECT_EQ(cube->CurrentState, State::Idle);
  EXPECT_FALSE(ship->IsInFight);
  EXPECT_FLOAT_EQ(cube->contactTime, 0.f);
  EXPECT_TRUE(cube->Detector->enabled());
  EXPECT_TRUE(mover->enabled());
  EXPECT_TRUE(mover->allowMove);
  EXPECT_TRUE(mover->continuousMove);
  // The new patrol is based on the start position, not on where the attack ended, so the cube
  // doesn't drift away over several fights.
  EXPECT_EQ(mover->basePos, cube->startPos);
  EXPECT_GT(mover->target.x, cube->startPos.x);
  EXPECT_EQ(Loops(Sounds::cube_alert), 0);
  EXPECT_EQ(Loops(Sounds::cube_idle), 1);
}

TEST_F(EntityStatesTest, LeavingTheDetectorEarlyReturnsTheCreatureToIdleButNotOnceAnAttackStarted) {
  Ship({0.6f, 3.f, 0.f});
  Options o;
  o.state = State::Alert;
  o.behaviour = Behaviour::Peaceful;  // stays Alert while the ship is inside
  auto cube = Creature(o);
  // 10 frames are 0.2 s, enough to gather some contact time but far below the 2 s threshold.
  world.Frames(10);
  EXPECT_EQ(cube->CurrentState, State::Alert);
  EXPECT_GT(cube->contactTime, 0.f);
  // Set by hand so that the check below shows that leaving the detector clears it.
  ship->IsInFight = true;
  ship->transform()->SetPosition({6.f, 3.f, 0.f});
  world.Frames(2);
  EXPECT_EQ(cube->CurrentState, State::Idle);
  EXPECT_FLOAT_EQ(cube->contactTime, 0.f);
  EXPECT_FALSE(ship->IsInFight);
  // Either idle clip is accepted, since the test doesn't fix which of the two is played.
  EXPECT_TRUE(cube->EntityAnimaton->IsPlaying("cube_idle_01") ||
              cube->EntityAnimaton->IsPlaying("cube_idle_02"));

  // An attack sets the contact time to 100: leaving does not end it.
  Options hostile;
  hostile.position = {20.f, 3.f, 0.f};
  auto attacker = Creature(hostile);
  ship->transform()->SetPosition({20.6f, 3.f, 0.f});
  world.Frames(2);
  attacker->StartAttacking();
  ship->transform()->SetPosition({30.f, 3.f, 0.f});
  world.Frames(2);
  EXPECT_EQ(attacker->CurrentState, State::Attack);
}

// The cure has to undo a running fight as well as the mutation, so the test first starts the chase
// and disables the mover. Afterwards the repeat is cancelled, the mover is back on and the wasp is
// patrolling.
TEST_F(EntityStatesTest, TheCureMakesAWaspAPeacefulHarmlessPatroller) {
  Ship({8.f, 3.f, 0.f});
  Options o;
  o.type = Type::Wasp;
  o.mutations = 2;
  o.state = State::Attack;
  auto wasp = Creature(o);
  eng::LayerMask::SetLayerName(9, "Enemy");
  // A layer other than 0 is needed here, or the reset to 0 checked below would pass without any
  // change.
  wasp->sceneObject()->SetLayer(9);
  world.Frame();
  ASSERT_TRUE(wasp->hasMutation);
  wasp->AttackDuze(true);
  wasp->GetComponent<TestNewMovement>()->SetEnabled(false);
  wasp->RemoveMutationAndStopAttack();
  EXPECT_EQ(wasp->CurrentState, State::Idle);
  EXPECT_EQ(wasp->CurrentEntityBehaviour, Behaviour::Peaceful);
  EXPECT_FALSE(wasp->hasMutation);
  for (const auto& part : wasp->MutationList) EXPECT_FALSE(part->activeSelf());
  EXPECT_EQ(wasp->sceneObject()->tag(), "Untagged");
  EXPECT_EQ(wasp->sceneObject()->layer(), 0);
  EXPECT_EQ(Copies("Death"), 1);
  EXPECT_FALSE(wasp->IsInvoking("ContinueAttackDuze"));
  auto mover = wasp->GetComponent<TestNewMovement>();
  EXPECT_TRUE(mover->enabled());
  EXPECT_TRUE(wasp->isReadyToRunAway);
  EXPECT_FLOAT_EQ(wasp->Detector->radius(), wasp->PatrolRadius);
  EXPECT_TRUE(mover->allowMove);
  // A second cure finds no mutation: no second effect.
  wasp->RemoveMutationAndStopAttack();
  EXPECT_EQ(Copies("Death"), 1);
}

// Damage to a mutated wasp first cures it and then lowers its health, but death waits for the next
// frame. That frame sets Dead, and the object is destroyed at its end.
TEST_F(EntityStatesTest, ACreatureAtZeroHealthDiesInTheNextFrameEvenWhenJustCuredAndIsGoneAtItsEnd) {
  Ship({8.f, 3.f, 0.f});
  Options o;
  o.type = Type::Wasp;
  o.mutations = 1;
  auto wasp = Creature(o);
  world.Frame();
  wasp->AttackDuze(true);
  wasp->ChangeHealth(10.f, {0.f, 0.f, 0.f});  // cures it, then hurts it
  // The cure alone leaves the wasp Peaceful, as the test above shows. Scared therefore means that
  // the damage was applied after it.
  EXPECT_EQ(wasp->CurrentEntityBehaviour, Behaviour::Scared);
  EXPECT_EQ(Copies("Death"), 1) << "the cure's effect";
  ASSERT_TRUE(wasp);
  eng::SceneObject* object = wasp->sceneObject();
  bool deadDuringFrame = false;
  // Dead exists just within the frame, and afterwards the reference is empty, so the state has to
  // be read from a hook while the frame runs.
  int hook = world->AddHook(eng::Phase::Animators, [&] {
    deadDuringFrame = wasp && wasp->CurrentState == State::Dead && !wasp->Detector->enabled();
  });
  world.Frame();
  // The hook captures local variables by reference and must not outlive this test.
  world->RemoveHook(hook);
  EXPECT_TRUE(deadDuringFrame);
  EXPECT_FALSE(wasp) << "destroyed at the end of the frame";
  // One copy comes from the cure and the second from the death.
  EXPECT_EQ(Copies("Death"), 2);
  (void)object;
}

}  // namespace
}  // namespace game::testing
