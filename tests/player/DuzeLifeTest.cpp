/*
 * Puts one ship through hits, energy use, death, shield and pausing, then reads the gauges, the
 * recorded sounds and vibrations, and the calls logged by the buttons and the pause panel. Health,
 * cube resistance and stamina are statics of Duze, so a test can set them directly and let the
 * next frame react. Two clocks matter: WaitReal moves real time, which the hit and drain limits
 * use, while world.Frames moves game time in steps of 0.02 s, which the delayed kill and the death
 * panel use. Build has to come before any use of the ship; the menu test leaves it out on purpose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "game/HelperFunctions.h"
#include "player/WeaponOnOffController.h"
#include "tests/player/ShipFixture.h"

namespace {

using game::Duze;
using game::DuzeDataController;
using game::Sounds;
using Consumables = game::ConsumableButtonController::Consumables;

// Base of the plain tests here and of the parameterised suites further down. Consecutive unforced
// changes need PastLimits between them, or the later one is dropped and a check on it tells
// nothing.
class DuzeLifeTest : public game::testing::ShipFixture {
 protected:
  // The next unforced change is outside the 0.5 s and 1 s real-time limits.
  void PastLimits() { WaitReal(1.1); }
};

// --- health ---

TEST_F(DuzeLifeTest, HitsInsideHalfASecondOfRealTimeCountOnceAForcedChangeAlwaysApplies) {
  Build();
  duze->ChangeHealth(-10.f, 0.f, false, "normal", false);
  EXPECT_EQ(Duze::health, 90.f);
  WaitReal(0.1);
  duze->ChangeHealth(+5.f, 0.f, false, "normal", true);  // forced, in between
  EXPECT_EQ(Duze::health, 95.f);
  WaitReal(0.3);
  // This is 0.4 s after the first hit and 0.3 s after the forced change, so it is inside the half
  // second by either count and health stays at 95.
  duze->ChangeHealth(-10.f, 0.f, false, "normal", false);  // 0.3 s after the forced change
  EXPECT_EQ(Duze::health, 95.f);
  WaitReal(0.6);
  // Now 0.9 s have gone by since the forced change and 0.6 s since the dropped hit, so the hit
  // lands: 95 - 10 = 85.
  duze->ChangeHealth(-10.f, 0.f, false, "normal", false);
  EXPECT_EQ(Duze::health, 85.f);
}

TEST_F(DuzeLifeTest, GameTimeDoesNotOpenTheHealthLimit) {
  Build();
  duze->ChangeHealth(-10.f, 0.f, false, "normal", false);
  // Frames still run at scale 0 and use up real time. The 0.2 s that pass are short of the 0.5 s
  // limit, so the second hit is dropped and health stays at 90, not 80.
  eng::Time::SetTimeScale(0.f);
  world.Frames(10);  // 0.2 s of real time, no game time
  duze->ChangeHealth(-10.f, 0.f, false, "normal", false);
  EXPECT_EQ(Duze::health, 90.f);
}

// Sound choice for a hit. For "normal" hits the strength decides: the loud sound takes over
// somewhere between -6.5 and -7, the slow one between -3.5 and -3. The same -5 is silent for
// "water" and "lava" but splashes for "waterfall", and healing is silent.
TEST_F(DuzeLifeTest, HitSoundsByStrengthAndType) {
  struct Case {
    float value;
    const char* type;
    // The expected sounds in playing order; an empty list means the change must be silent.
    std::vector<Sounds> sounds;
  } cases[] = {
      {-7.f, "normal", {Sounds::duze_hit_high_speed}},
      {-6.5f, "normal", {Sounds::duze_hit_01}},
      {-5.f, "normal", {Sounds::duze_hit_01}},
      {-3.5f, "normal", {Sounds::duze_hit_01}},
      {-3.f, "normal", {Sounds::duze_hit_slow}},
      {-5.f, "water", {}},
      {-5.f, "waterfall", {Sounds::watersplash}},
      {-5.f, "lava", {}},
      {+5.f, "normal", {}},
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " " + c.type);
    // The changes are unforced, so without this wait the rows after the first would fall within
    // the half second and be dropped.
    PastLimits();
    // Cleared after the wait, so the list holds nothing from building the ship or from the row
    // before.
    audio().ClearCalls();
    duze->ChangeHealth(c.value, 0.f, false, c.type, false);
    EXPECT_EQ(SoundsPlayed(), c.sounds);
  }
}

TEST_F(DuzeLifeTest, ADeadShipPlaysNoHitSound) {
  Build();
  // The flag is set by hand, with health still full. It silences the hit but does not block the
  // arithmetic: 100 - 7 = 93.
  duze->isDead = true;
  duze->ChangeHealth(-7.f, 0.f, false, "normal", false);
  EXPECT_TRUE(SoundsPlayed().empty());
  EXPECT_EQ(Duze::health, 93.f);
}

TEST_F(DuzeLifeTest, TheShieldIgnoresDamageButNotAOneShotKill) {
  Build();
  duze->ActivateShield();
  // The second value goes to the cube resistance, and the shield has to hold off both.
  duze->ChangeHealth(-50.f, -50.f, false, "normal", false);
  EXPECT_EQ(Duze::health, 100.f);
  EXPECT_EQ(Duze::cubeState, 100.f);

  // The third argument asks for a one-shot kill. It stops the ship at once but leaves health
  // alone: the -1 is not subtracted, and the kill itself comes later.
  duze->ChangeHealth(-1.f, 0.f, true, "normal", false);
  EXPECT_TRUE(duze->StopDuzeMovement);
  EXPECT_EQ(Duze::health, 100.f);
  EXPECT_TRUE(duze->duzeEngineSound.isPlaying());
  world.Frames(9);  // 0.18 s of game time
  EXPECT_EQ(Duze::health, 100.f);
  // Eleven frames make 0.22 s, so the kill falls between 0.18 s and 0.22 s after the call. Health
  // then drops straight to 0 and the engine sound, which ran through the delay, stops.
  world.Frames(2);
  EXPECT_EQ(Duze::health, 0.f);
  EXPECT_FALSE(duze->duzeEngineSound.isPlaying());
}

TEST_F(DuzeLifeTest, AOneShotKillOfAStoppedShipIsOrdinaryDamageThroughTheShield) {
  Build();
  duze->ActivateShield();
  // A ship already stopped is not scheduled for a second kill. The value counts as plain damage
  // instead, and the shield does not absorb it: 100 - 30 = 70.
  duze->StopDuzeMovement = true;
  duze->ChangeHealth(-30.f, 0.f, true, "normal", false);
  EXPECT_EQ(Duze::health, 70.f);
  EXPECT_FALSE(duze->IsInvoking("KillDuze"));
}

TEST_F(DuzeLifeTest, BeforeTheTutorialIsCompleteOnlyForcedChangesApply) {
  Build();
  // While the tutorial is open the unforced changes are dropped, refills included. The forced ones
  // further down follow without a wait, because forcing also passes the time limits.
  DuzeDataController::SetCompleteTutorial(false);
  duze->ChangeHealth(-10.f, 0.f, false, "normal", false);
  duze->ChangeStamina(-10.f, false);
  duze->ChangeStamina(+10.f, false);
  EXPECT_EQ(Duze::health, 100.f);
  EXPECT_EQ(Duze::stamina, 100.f);
  duze->ChangeHealth(-10.f, 0.f, false, "normal", true);
  duze->ChangeStamina(-10.f, true);
  EXPECT_EQ(Duze::health, 90.f);
  EXPECT_EQ(Duze::stamina, 90.f);
}

TEST_F(DuzeLifeTest, HealthCubeResistanceAndStaminaStayInRange) {
  Build();
  // All changes here are forced, so they apply back to back. Going 50 over the top ends at 100 and
  // going 500 below ends at 0, for health and cube resistance alike.
  duze->ChangeHealth(+50.f, +50.f, false, "normal", true);
  EXPECT_EQ(Duze::health, 100.f);
  EXPECT_EQ(Duze::cubeState, 100.f);
  duze->ChangeHealth(-500.f, -500.f, false, "normal", true);
  EXPECT_EQ(Duze::health, 0.f);
  EXPECT_EQ(Duze::cubeState, 0.f);
  duze->ChangeStamina(+500.f, true);
  EXPECT_EQ(Duze::stamina, 100.f);
  duze->ChangeStamina(-500.f, true);
  EXPECT_EQ(Duze::stamina, 0.f);
}

TEST_F(DuzeLifeTest, NoValueMakesTheGaugesNaN) {
  Build();
  // NaN makes comparisons false and can slip through a range check. Negative infinity would clamp
  // to 0, so the full gauges expected below mean that such a value is dropped, not clamped.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    duze->ChangeHealth(bad, bad, false, "normal", true);
    duze->ChangeStamina(bad, true);
    duze->TakeDamage(bad);
    EXPECT_EQ(Duze::health, 100.f);
    EXPECT_EQ(Duze::cubeState, 100.f);
    EXPECT_EQ(Duze::stamina, 100.f);
    EXPECT_TRUE(std::isfinite(duze->GetCurrentIntegrity()));
  }
}

// --- energy ---

TEST_F(DuzeLifeTest, DrainsPassOncePerRealSecondAndARefillRestartsTheSecond) {
  Build();
  // Puts the first drain more than a second after building, so it passes wherever the timer
  // started.
  PastLimits();
  duze->ChangeStamina(-1.f, false);
  EXPECT_EQ(Duze::stamina, 99.f);
  WaitReal(0.9);
  duze->ChangeStamina(-1.f, false);
  EXPECT_EQ(Duze::stamina, 99.f);
  // 1.1 s after the drain that counted. The drain dropped at 0.9 s did not restart the second,
  // otherwise this one would be dropped too.
  WaitReal(0.2);
  duze->ChangeStamina(-1.f, false);
  EXPECT_EQ(Duze::stamina, 98.f);

  WaitReal(0.6);
  duze->ChangeStamina(+1.f, false);  // a refill passes at any time ...
  EXPECT_EQ(Duze::stamina, 99.f);
  // 1.2 s after the last drain but 0.6 s after the refill. The drain that follows is dropped,
  // which shows that the refill restarted the second.
  WaitReal(0.6);
  duze->ChangeStamina(-1.f, false);  // ... and the next drain waits a second from it
  EXPECT_EQ(Duze::stamina, 99.f);
  // 1.1 s after the refill, so the drain passes and 99 becomes 98.
  WaitReal(0.5);
  duze->ChangeStamina(-1.f, false);
  EXPECT_EQ(Duze::stamina, 98.f);
}

TEST_F(DuzeLifeTest, AMovingShipLosesTheStaminaCostOncePerSecond) {
  Build();
  PastLimits();
  // No move command is given: a velocity other than zero is enough for the frame step to charge
  // the cost. Three charges of one point take 100 down to 97, and standing still for another 2 s
  // costs nothing.
  duze->duzeVelocity = {1.f, 0.f};  // as the last move command left it
  world.Frames(105);                // 2.1 s
  EXPECT_EQ(Duze::stamina, 97.f);   // at once, then after one and two seconds
  duze->duzeVelocity = {};
  world.Frames(100);
  EXPECT_EQ(Duze::stamina, 97.f);
}

TEST_F(DuzeLifeTest, StaminaAboveZeroEndsTheEmptyAndHelpStates) {
  Build();
  duze->isEnergyEmpty = true;
  duze->isHelpInProgress = true;
  Duze::stamina = 0.f;
  // A change of zero leaves stamina at 0, so the empty state has to survive it. The 5 points after
  // it lift stamina above zero and clear both flags.
  duze->ChangeStamina(0.f, true);
  EXPECT_TRUE(duze->isEnergyEmpty);
  duze->ChangeStamina(5.f, true);
  EXPECT_FALSE(duze->isEnergyEmpty);
  EXPECT_FALSE(duze->isHelpInProgress);
}

// --- the per-frame decision ---

TEST_F(DuzeLifeTest, DeathOpensThePanelOnceAfterThreeSecondsOfGameTime) {
  Build();
  auto weaponButton =
      world.Spawn("WeaponButton").Tag("WeaponButton").Add<game::WeaponOnOffController>().component();
  // Hidden before the death frame, the button must still get its one call to finish the weapon
  // modifiers.
  weaponButton->sceneObject()->SetActive(false);  // the level manager hides it once the ship is dead
  duze->isDead = true;
  // A single frame does the whole switch to the death state: bubble off, gravity on, camera on the
  // ship with its lower bound at 0, and no more calls to the mothership. The panel alone is
  // delayed.
  world.Frame();
  EXPECT_TRUE(duze->isOnPauseScreen);
  EXPECT_FALSE(duze->Bubble->activeSelf());
  EXPECT_EQ(body->gravityScale(), 1.f);
  EXPECT_EQ(weaponButton->finishWeaponModifiersCalls, 1);
  EXPECT_EQ(follow->CameraTarget.get(), duze->transform());
  EXPECT_EQ(follow->minY, 0.f);
  EXPECT_FALSE(duze->canCallMothership);
  EXPECT_FALSE(duze->allowCallMothershipButton);

  world.Frames(145);  // 2.92 s of game time in all
  EXPECT_TRUE(pause->setupPausePanelCalls.empty());
  EXPECT_TRUE(handler->IngameGUI->activeSelf());
  // 156 frames since death make 3.12 s, just past the three seconds.
  world.Frames(10);
  ASSERT_EQ(pause->setupPausePanelCalls.size(), 1u);
  EXPECT_EQ(pause->setupPausePanelCalls[0], (game::PauseGUIController::SetupCall{false, true}));
  EXPECT_TRUE(pause->showHint);
  EXPECT_TRUE(handler->PauseGUI->activeSelf());
  EXPECT_FALSE(handler->IngameGUI->activeSelf());
  EXPECT_FALSE(handler->ControllerGUI->activeSelf());

  // Another 6 s with the ship still dead. The per-frame check must not schedule a second panel or
  // finish the modifiers again.
  world.Frames(300);
  EXPECT_EQ(pause->setupPausePanelCalls.size(), 1u);
  EXPECT_EQ(weaponButton->finishWeaponModifiersCalls, 1);
}

TEST_F(DuzeLifeTest, ThePanelWaitsOnGameTime) {
  Build();
  duze->isDead = true;
  world.Frame();
  eng::Time::SetTimeScale(0.f);
  // 6 s of real time, twice the delay, and the panel stays shut because game time stands still.
  world.Frames(300);
  EXPECT_TRUE(pause->setupPausePanelCalls.empty());
  eng::Time::SetTimeScale(1.f);
  world.Frames(155);
  EXPECT_EQ(pause->setupPausePanelCalls.size(), 1u);
}

// One row of the panel test. The dead and cubed flags are set before the first frame, revived
// clears the cubed flag after it, and continueButton is the expected result.
struct PanelCase {
  const char* name;
  bool dead, cubed, revived, continueButton;
};

// Lets the test library print a row by its name. It is found through the argument's type, so it
// has to stay in the same namespace as PanelCase.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

// Uses WithParamInterface because DuzeLifeTest already brings in the test base class;
// TestWithParam would bring in a second one.
class DeathPanelTest : public DuzeLifeTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(DeathPanelTest, TheContinueButtonShowsOnlyForAShipNeitherDeadNorCubedAtTheEnd) {
  const PanelCase& c = GetParam();
  Build();
  duze->isDead = c.dead;
  duze->isCubed = c.cubed;
  world.Frame();
  EXPECT_EQ(body->gravityScale(), c.dead ? 1.f : 0.f);
  // By now the panel is on its way and the revival does not call it off. The continue button is
  // decided when the panel opens, so a ship revived in the meantime gets it.
  if (c.revived) duze->isCubed = false;
  world.Frames(155);
  ASSERT_EQ(pause->setupPausePanelCalls.size(), 1u);
  EXPECT_EQ(pause->setupPausePanelCalls[0].showContinueButton, c.continueButton);
}

INSTANTIATE_TEST_SUITE_P(States, DeathPanelTest,
                         ::testing::Values(PanelCase{"Dead", true, false, false, false},
                                           PanelCase{"Cubed", false, true, false, false},
                                           PanelCase{"CubedThenRevived", false, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DuzeLifeTest, WithoutAWeaponButtonThePanelStillOpens) {
  Build();
  // A cubed ship takes the same path to the panel as a dead one. No weapon button exists here, so
  // the step that finishes the modifiers has to cope with its absence.
  duze->isCubed = true;
  world.Frames(156);
  EXPECT_EQ(pause->setupPausePanelCalls.size(), 1u);
}

// One row for an empty gauge: what is empty, whether auto-use is on and how many matching
// consumables are held, followed by the expected button calls and outcome.
struct EmptyCase {
  const char* name;
  bool healthEmpty;  // else stamina
  bool autoUse;
  int held;
  int repairUses, energyUses;
  bool dead;
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class EmptyGaugeTest : public DuzeLifeTest, public ::testing::WithParamInterface<EmptyCase> {};

// With auto-use on and at least one item held, the button of the empty gauge gets one call and the
// ship lives. Otherwise the ship dies in the same frame, with its death sound.
TEST_P(EmptyGaugeTest, UsesAConsumableThroughItsButtonOrDies) {
  const EmptyCase& c = GetParam();
  Build();
  DuzeDataController::SetCurrentAutoUse(c.autoUse ? 1 : 0);
  DuzeDataController::SetConsumableCount(c.healthEmpty ? Consumables::Repair : Consumables::Energy, c.held,
                                         2);
  (c.healthEmpty ? Duze::health : Duze::stamina) = 0.f;
  world.Frame();
  EXPECT_EQ(repairButton->useConsumableCalls.size(), static_cast<size_t>(c.repairUses));
  EXPECT_EQ(energyButton->useConsumableCalls.size(), static_cast<size_t>(c.energyUses));
  // The arguments that an automatic use has to pass, compared with each recorded call.
  const game::ConsumableButtonController::UseCall automatic{true, false};
  for (const auto& call : repairButton->useConsumableCalls) EXPECT_EQ(call, automatic);
  for (const auto& call : energyButton->useConsumableCalls) EXPECT_EQ(call, automatic);
  EXPECT_EQ(duze->isDead, c.dead);
  const std::vector<Sounds> deathSound{Sounds::duze_death};
  EXPECT_EQ(SoundsPlayed(), c.dead ? deathSound : std::vector<Sounds>{});
}

// Both energy rows hold cells. An empty tank without cells takes a slower path, because help may
// still be called, and has its own test below.
INSTANTIATE_TEST_SUITE_P(Cases, EmptyGaugeTest,
                         ::testing::Values(EmptyCase{"HealthAutoUseAKit", true, true, 1, 1, 0, false},
                                           EmptyCase{"HealthAutoUseNoKit", true, true, 0, 0, 0, true},
                                           EmptyCase{"HealthKitsWithoutAutoUse", true, false, 2, 0, 0, true},
                                           EmptyCase{"EnergyAutoUseACell", false, true, 1, 0, 1, false},
                                           EmptyCase{"EnergyTwoCellsWithoutAutoUse", false, false, 2, 0, 0,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DuzeLifeTest, OutOfEnergyWithoutCells) {
  Build();
  Duze::stamina = 0.f;
  world.Frames(5);  // help can be called: the ship waits
  EXPECT_FALSE(duze->isDead);
  EXPECT_FALSE(duze->isEnergyEmpty);

  // With help ruled out, death takes two frames: the first marks the energy as empty, the second
  // kills.
  duze->canCallMothership = false;
  world.Frame();
  EXPECT_TRUE(duze->isEnergyEmpty);
  EXPECT_FALSE(duze->isDead);
  world.Frame();
  EXPECT_TRUE(duze->isDead);
}

TEST_F(DuzeLifeTest, OutOfEnergyWithoutCellsInTheEndGameLevelDiesAtOnce) {
  Build();
  // canCallMothership is not touched here, yet there is no waiting for help as in the test above:
  // the level type alone decides.
  handler->levelType = game::GameHandler::LevelType::EndGame;
  Duze::stamina = 0.f;
  world.Frame();
  EXPECT_TRUE(duze->isDead);
}

TEST_F(DuzeLifeTest, WithoutALevelManagerEmptyGaugesChangeNothing) {
  // Builds the ship without a level manager. Both gauges are at 0 for ten frames, and neither the
  // dead nor the empty state may follow.
  Build(false);
  Duze::health = 0.f;
  Duze::stamina = 0.f;
  world.Frames(10);
  EXPECT_FALSE(duze->isDead);
  EXPECT_FALSE(duze->isEnergyEmpty);
}

TEST_F(DuzeLifeTest, NoDeathWhileHelpIsOnItsWay) {
  Build();
  duze->isHelpInProgress = true;
  // Stamina itself is left alone, so the two flags decide. The empty flag would kill in the next
  // frame, and help on its way holds that off until it is cleared.
  duze->isEnergyEmpty = true;
  world.Frames(3);
  EXPECT_FALSE(duze->isDead);
  duze->isHelpInProgress = false;
  world.Frame();
  EXPECT_TRUE(duze->isDead);
}

// --- shield ---

TEST_F(DuzeLifeTest, TheShieldLoopStartsOnceAndRunsForTheLongerTime) {
  Build();
  DuzeDataController::SetConsumableValue(Consumables::Shield, 15, 2);
  duze->ActivateShield();
  EXPECT_TRUE(duze->isShieldActive());
  EXPECT_EQ(duze->currentShieldTime, 15);
  duze->ActivateShield();
  // Counts the shield's own clip, since the engine runs as a loop as well. The second activation
  // adds no loop but does start the vibration again.
  int loops = 0;
  for (const eng::AudioCall& call : audio().calls())
    loops +=
        call.kind == eng::AudioCall::Kind::PlaySoundLoop && call.number == game::ToClip(Sounds::duze_shield);
  EXPECT_EQ(loops, 1);
  EXPECT_EQ(vibrations, (std::vector<std::string>{"pattern 0,20000 40,0 0", "pattern 0,20000 40,0 0"}));

  // A new activation sets the time afresh instead of keeping the longer rest: 15 becomes 10,
  // because 5 is below the floor of 10.
  DuzeDataController::SetConsumableValue(Consumables::Shield, 5, 2);
  duze->ActivateShield();
  EXPECT_EQ(duze->currentShieldTime, 10);  // the tuning value is the floor
}

TEST_F(DuzeLifeTest, DisablingTheShieldStopsItsLoopAndCancelsTheVibration) {
  Build();
  duze->ActivateShield();
  // A half-empty ring, so that the full ring at the end proves that the new activation reset it.
  duze->shieldDisplayValue = 0.5f;
  ASSERT_TRUE(Duze::_shieldAudio.isPlaying());
  duze->DisableShield();
  EXPECT_FALSE(duze->isShieldActive());
  EXPECT_FALSE(Duze::_shieldAudio.isPlaying());
  EXPECT_EQ(vibrations.back(), "cancel");
  duze->ActivateShield();  // a new shield starts a new loop and a full ring
  EXPECT_TRUE(Duze::_shieldAudio.isPlaying());
  EXPECT_EQ(duze->shieldDisplayValue, 1.f);
}

TEST_F(DuzeLifeTest, ShieldSecondsCountDownThenTheShieldEnds) {
  Build();
  duze->ActivateShield();
  // Each direct call stands for one second: 2, 1, 0. The shield is still on at 0 and it takes a
  // third call to end it, without the time going below zero.
  duze->currentShieldTime = 2;
  duze->ChangeShield();
  duze->ChangeShield();
  EXPECT_EQ(duze->currentShieldTime, 0);
  EXPECT_TRUE(duze->isShieldActive());
  duze->ChangeShield();
  EXPECT_FALSE(duze->isShieldActive());
  EXPECT_EQ(duze->currentShieldTime, 0);
}

// The parameter says whether the shield is on while the game is paused.
class PausePairTest : public DuzeLifeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PausePairTest, HoldsTimeAndSoundAndTheShieldVibration) {
  const bool shield = GetParam();
  Build();
  if (shield) duze->ActivateShield();
  // Drops the pattern started by the activation, so what remains comes from the pause pair.
  vibrations.clear();
  const game::HelperFunctions helper;
  helper.PauseGame();
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  EXPECT_TRUE(eng::AudioListener::pause());
  helper.ResumeGame();
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_FALSE(eng::AudioListener::pause());
  // With a shield the pair leaves a cancel and then a fresh pattern; without one it must not touch
  // the vibration at all.
  const std::vector<std::string> restarted{"cancel", "pattern 0,20000 40,0 0"};
  EXPECT_EQ(vibrations, shield ? restarted : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Shield, PausePairTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

TEST_F(DuzeLifeTest, ThePausePairMakesNoShipInAMenu) {
  // No ship is built, as in a menu. The pair has to find out whether there is a shield without
  // creating the ship on the way.
  const game::HelperFunctions helper;
  helper.PauseGame();
  helper.ResumeGame();
  EXPECT_FALSE(Duze::Initialized());
  EXPECT_TRUE(world->FindObjectsOfType<Duze>().empty());
}

// --- the older gauges and the laser gun ---

TEST_F(DuzeLifeTest, OlderGaugesAndTheirPercentages) {
  Build();
  // This integrity is a gauge of its own with a maximum of 10, separate from health: 10 - 2.5 =
  // 7.5, or 75 %.
  EXPECT_EQ(duze->GetCurrentIntegrity(), 10.f);
  duze->TakeDamage(2.5f);
  EXPECT_EQ(duze->GetCurrentIntegrity(), 7.5f);
  EXPECT_EQ(damage->burstCount(), 1);
  EXPECT_EQ(duze->GetRemainedIntegrityInPercent(), 75);
  // Rounding half up would give 3 here.
  duze->CurrentIntegrity = 0.25f;  // 2.5 %: half to even
  EXPECT_EQ(duze->GetRemainedIntegrityInPercent(), 2);

  duze->ActivateShield();
  audio().ClearCalls();
  // The shield keeps the integrity at 0.25, but the hit is still heard, with the electric sound.
  duze->TakeDamage(5.f);
  EXPECT_EQ(duze->GetCurrentIntegrity(), 0.25f);
  EXPECT_EQ(SoundsPlayed(), std::vector<Sounds>{Sounds::duze_hit_electric});

  // The amount is a rate per second: 50 * 0.02 = 1, so 10 drops to 9.
  duze->ReduceGas(50.f);  // one frame of 0.02 s
  EXPECT_FLOAT_EQ(duze->GetCurrentGas(), 9.f);
  EXPECT_EQ(duze->GetRemainedGasInPercent(), 90);
}

TEST_F(DuzeLifeTest, TheLaserGunNeverHeatsUp) {
  Build();
  duze->SetLaserGunOverheat(50.f);
  EXPECT_EQ(Duze::GetLaserGunOverheat(), 0.f);
  // Set by hand, since the gun never reaches this state through its heat. The direct call must
  // clear both flags and also cancel the cooldown still waiting with a 5 s delay.
  Duze::isLaserGunOverheated = true;
  Duze::isLaserGunCooldownStarted = true;
  duze->Invoke("CoolDownLaserGun", 5.f);
  duze->CoolDownLaserGun();
  EXPECT_FALSE(Duze::isLaserGunOverheated);
  EXPECT_FALSE(Duze::isLaserGunCooldownStarted);
  EXPECT_FALSE(duze->IsInvoking("CoolDownLaserGun"));
  EXPECT_EQ(Duze::GetStartHealth(), 100.f);
  EXPECT_EQ(Duze::GetStartStamina(), 100.f);
  EXPECT_EQ(Duze::GetStartOverheat(), 0.f);
}

}  // namespace
