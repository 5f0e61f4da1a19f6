/*
 * Checks what the HUD shows for a given level and ship state. Tests set the statics of Duze and
 * AppController and the ship's flags, place the kit with Hud(), in most cases run a frame, and
 * read back texts, bar scales, colours, visibility, the bubble and live sound voices. The statics
 * outlast a table row, so rows set the ones they depend on. LevelManager() and Ship() come before
 * Hud(), which hands its objects to the manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "game/AppController.h"
#include "game/LanguageController.h"
#include "player/BubbleController.h"
#include "screens/PauseGUIController.h"
#include "tests/screens/HudFixture.h"

namespace {

using game::AppController;
using game::Duze;
using game::GameHandler;
using game::IngameGUIController;
using game::Sounds;
using Consumables = game::ConsumableButtonController::Consumables;
using LevelType = GameHandler::LevelType;

class IngameGUIControllerTest : public game::testing::HudTest {
 protected:
  void SetUp() override {
    // The base installs the shipped content first, so this table has to come after it to supply
    // the maxima the tests calculate with.
    HudTest::SetUp();
    // Round maxima: a full ship is health 100 and stamina 50.
    Resource("Settings/Variables",
             R"([{"CommonKey":"duze_max_health","Value":100},{"CommonKey":"duze_max_stamina","Value":50}])");
  }
  // A ship far from every warning.
  void Healthy() {
    Duze::health = 100.f;
    Duze::stamina = 50.f;
    Duze::overheat = 0.f;
    Duze::laserGunOverheat = 0.f;
  }
  static float WidthOf(const eng::Ref<eng::SceneObject>& bar) { return bar->transform()->localScale().x; }
  static float IconScale(const eng::Ref<eng::SceneObject>& icon) { return icon->transform()->localScale().x; }
};

// The number is PLAY_LEVEL plus one, padded to two digits: 8 gives "SF 09", 9 gives "SF 10" and 41
// gives "SF 42". The planet name comes out in capitals. An EndGame level replaces the title with
// the text for "home" and leaves the planet empty.
TEST_F(IngameGUIControllerTest, TheTitleShowsTheLevelNumberWithTwoDigitsAndHomeAtTheEnd) {
  struct Case {
    bool withManager;
    LevelType type;
    int32_t playLevel;
    std::string title;
    std::string planet;
  } cases[] = {
      {true, LevelType::Regular, 0, "SF 01", "IONOS"},  // Level_0 is row 1 of the wheel
      {true, LevelType::Desert, 8, "SF 09", "IONOS"},
      {true, LevelType::Worm, 9, "SF 10", "IONOS"},
      {false, LevelType::Regular, 41, "SF 42", "IONOS"},
      {true, LevelType::EndGame, 3, game::LanguageController::GetStringForKey("home"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // No frame runs between Hud() and the checks, so the texts must be ready once the kit is
    // placed. What they depend on is therefore set beforehand.
    AppController::PLAY_LEVEL = c.playLevel;
    AppController::PLANET_NAME = "Ionos";
    if (c.withManager) LevelManager(c.type);
    IngameGUIController& hud = Hud();
    EXPECT_EQ(hud.ExploredPercent->text(), c.title);
    EXPECT_EQ(hud.ExploredText->text(), c.planet);
    eng::Object::DestroyImmediate(hud.sceneObject());
    // The reference tests false once its manager is destroyed, so the row without a manager really
    // runs without one and skips this line.
    if (gameHandler) eng::Object::DestroyImmediate(gameHandler->sceneObject());
  }
}

TEST_F(IngameGUIControllerTest,
       TheTopAndMissionPanelsShowOnceTheTutorialIsCompleteAndTheFightSlotStartsHidden) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    game::DuzeDataController::SetCompleteTutorial(complete);
    IngameGUIController& hud = Hud();
    EXPECT_EQ(hud.TopPanel->activeSelf(), complete);
    EXPECT_EQ(hud.MissionPanel->activeSelf(), complete);
    EXPECT_FALSE(hud.FightProgress->isVisible());
    EXPECT_FALSE(hud.FightProgressBar->activeSelf());
    eng::Object::DestroyImmediate(hud.sceneObject());
  }
}

TEST_F(IngameGUIControllerTest, TheBarsAreTheSharesOfTheShipsValuesAndKeepTheirHeight) {
  LevelManager();
  Ship();
  IngameGUIController& hud = Hud();
  // Uneven y and z values show that an update changes x alone; with 1 on all three axes an
  // overwritten height would go unnoticed.
  hud.HealthBar->transform()->SetLocalScale({1.f, 2.f, 3.f});
  struct Case {
    float health, stamina, overheat, laser;
    // Expected shares of the maxima 100 and 50: stamina 10 gives 0.2 and stamina 35 gives 0.7.
    // Heat is a share of 100, and -1 marks rows whose heat bar is hidden and so not measured.
    float healthX, staminaX, overheatX;
    bool overheatShown;
  } cases[] = {
      {100.f, 50.f, 0.f, 0.f, 1.f, 1.f, -1.f, false},
      {25.f, 10.f, 40.f, 0.f, 0.25f, 0.2f, 0.4f, true},
      {0.f, 0.f, 100.f, 0.f, 0.f, 0.f, 1.f, true},
      {60.f, 35.f, -0.5f, 0.f, 0.6f, 0.7f, -1.f, false},  // heat just below 0 hides the bar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    Duze::health = c.health;
    Duze::stamina = c.stamina;
    Duze::overheat = c.overheat;
    Duze::laserGunOverheat = c.laser;
    world.Frame();
    EXPECT_FLOAT_EQ(WidthOf(hud.HealthBar), c.healthX);
    EXPECT_FLOAT_EQ(WidthOf(hud.StaminaBar), c.staminaX);
    EXPECT_EQ(hud.HealthBar->transform()->localScale().y, 2.f);
    EXPECT_EQ(hud.HealthBar->transform()->localScale().z, 3.f);
    EXPECT_EQ(hud.OverheatSceneObject->activeSelf(), c.overheatShown);
    if (c.overheatShown) {
      EXPECT_FLOAT_EQ(WidthOf(hud.OverheatBar), c.overheatX);
    }
    EXPECT_FALSE(hud.LaserGunOverheatSceneObject->activeSelf());
  }
  Duze::laserGunOverheat = 30.f;
  world.Frame();
  EXPECT_TRUE(hud.LaserGunOverheatSceneObject->activeSelf());
  EXPECT_FLOAT_EQ(WidthOf(hud.LaserGunOverheatBar), 0.3f);
}

TEST_F(IngameGUIControllerTest, ZeroMaximaAndBrokenValuesGiveEmptyBarsNeverNaN) {
  Resource("Settings/Variables", "[]");  // a damaged table: every maximum is 0
  game::VariableDataController::ResetForTests();
  LevelManager();
  Ship();
  IngameGUIController& hud = Hud();
  hud.Enemy = hud.sceneObject();
  // 5 divided by a maximum of 0 would be infinite, and the ship's values meet zero maxima too; the
  // expected width is 0 for all three bars.
  hud.EnemyMaxHealth = 0.f;
  hud.EnemyCurrentHealth = 5.f;
  Duze::health = 50.f;
  Duze::stamina = 10.f;
  world.Frame();
  EXPECT_EQ(WidthOf(hud.HealthBar), 0.f);
  EXPECT_EQ(WidthOf(hud.StaminaBar), 0.f);
  EXPECT_EQ(WidthOf(hud.EnemyHealthBar), 0.f);

  Resource("Settings/Variables",
           R"([{"CommonKey":"duze_max_health","Value":100},{"CommonKey":"duze_max_stamina","Value":50}])");
  game::VariableDataController::ResetForTests();
  // With proper maxima back, the values themselves are broken: NaN stays NaN when divided,
  // infinity over 50 is infinite, and infinity over infinity is NaN. A NaN scale could not pass
  // the checks below, because NaN equals nothing.
  Duze::health = std::nanf("");
  Duze::stamina = INFINITY;
  hud.EnemyMaxHealth = INFINITY;
  hud.EnemyCurrentHealth = INFINITY;
  world.Frame();
  EXPECT_EQ(WidthOf(hud.HealthBar), 0.f);
  EXPECT_EQ(WidthOf(hud.StaminaBar), 0.f);
  EXPECT_EQ(WidthOf(hud.EnemyHealthBar), 0.f);
}

// The colour is a straight blend from plain to red by the pulse. Alpha goes through the same blend
// in floats, from 255 down to red's 1, so halfway it is (255 + 1) * 0.5 = 128. Clamping it to the
// range 0 to 1 would break this.
TEST_F(IngameGUIControllerTest, TheWarningColourMovesTowardsRedKeepingAlphaAsAFloat) {
  const eng::Color plain = AppController::HEALTH_BAR_COLOR;  // alpha 255
  struct Case {
    float pulse;
    eng::Color colour;
  } cases[] = {
      {0.f, plain},
      {0.5f, {(plain.r + 1.f) * 0.5f, plain.g * 0.5f, (plain.b + 0.f) * 0.5f, 128.f}},
      {1.f, eng::Color::red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pulse);
    const eng::Color got = IngameGUIController::WarningColor(plain, true, c.pulse);
    EXPECT_FLOAT_EQ(got.r, c.colour.r);
    EXPECT_FLOAT_EQ(got.g, c.colour.g);
    EXPECT_FLOAT_EQ(got.b, c.colour.b);
    EXPECT_FLOAT_EQ(got.a, c.colour.a);
    EXPECT_EQ(IngameGUIController::WarningColor(plain, false, c.pulse), plain);
  }
}

// The pulse p drives both colour and icon: p = 0 gives the plain colour and scale 1, p = 1 gives
// red and scale 1.4. The health limit is inclusive, as 25 of 100 still pulses while 26 does not.
TEST_F(IngameGUIControllerTest, LowBarsPulseOnTheScaledClock) {
  LevelManager();
  Ship();
  IngameGUIController& hud = Hud();
  Healthy();
  Duze::health = 25.f;    // at the 25 % limit
  Duze::overheat = 80.f;  // above the 75 % limit
  // Time scale 0 holds the clock at 0: p = 0, plain colours, icons at 1.
  eng::Time::SetTimeScale(0.f);
  world.Frame();
  EXPECT_EQ(hud.HealthBarImg->color(), AppController::HEALTH_BAR_COLOR);
  EXPECT_EQ(IconScale(hud.HealthBarIconImg), 1.f);
  EXPECT_EQ(IconScale(hud.OverheatBarIconImg), 1.f);
  // One frame of pi/16 s: sin(8 t) rounds to 1, the full pulse.
  eng::Time::SetTimeScale(1.f);
  // 8 * pi / 16 is pi / 2, the peak of the sine; this holds because the clock stood at 0 until
  // this frame.
  world.Frame(std::numbers::pi_v<float> / 16.f);
  EXPECT_EQ(hud.HealthBarImg->color(), eng::Color::red);
  EXPECT_FLOAT_EQ(IconScale(hud.HealthBarIconImg), 1.4f);
  EXPECT_FLOAT_EQ(IconScale(hud.OverheatBarIconImg), 1.4f);
  // Stamina above its limit stays plain, its icon at 1; so does a cool gun.
  EXPECT_EQ(hud.StaminaBarImg->color(), AppController::STAMINA_BAR_COLOR);
  EXPECT_EQ(IconScale(hud.StaminaBarIconImg), 1.f);
  Duze::overheat = 70.f;
  Duze::health = 26.f;
  // A frame of zero length leaves the clock at the peak, so scale 1 and the plain colour come from
  // the values being back inside their limits and not from a pulse of 0.
  world.Frame(0.f);
  EXPECT_EQ(IconScale(hud.OverheatBarIconImg), 1.f);
  EXPECT_EQ(hud.HealthBarImg->color(), AppController::HEALTH_BAR_COLOR);
  EXPECT_EQ(IconScale(hud.HealthBarIconImg), 1.f);
}

// The thought bubble and the ship's missing items, case by case (first that holds).
TEST_F(IngameGUIControllerTest, TheBubbleTable) {
  // The before values make a write visible and an untouched value provable. Low health puts Repair
  // first; the second item becomes Energy if stamina is low or if Energy stood first before,
  // otherwise None. Low stamina alone puts Energy first and keeps the second item, here Shield.
  // The backpack alert, and the intro move with nothing to report, leave bubble and items as they
  // were, while death hides the bubble but keeps the items.
  struct Case {
    const char* name;
    bool dead, healthLow, staminaLow, alert, mineral, intro;
    Consumables missingBefore, missing2Before;
    bool bubbleBefore;
    bool bubble;
    Consumables icon;  // None: no icon asked for
    Consumables missing, missing2;
    Sounds loop;  // the loop that plays afterwards; button_hit: none
  } cases[] = {
      {"dead", true, true, true, false, true, false, Consumables::Shield, Consumables::Shield, true, false,
       Consumables::None, Consumables::Shield, Consumables::Shield, Sounds::button_hit},
      {"health low", false, true, false, false, false, false, Consumables::None, Consumables::Shield, false,
       true, Consumables::Repair, Consumables::Repair, Consumables::None, Sounds::duze_warning},
      {"health and stamina low", false, true, true, false, true, false, Consumables::None, Consumables::None,
       false, true, Consumables::Repair, Consumables::Repair, Consumables::Energy, Sounds::duze_warning},
      {"health low after energy", false, true, false, false, false, false, Consumables::Energy,
       Consumables::None, false, true, Consumables::Repair, Consumables::Repair, Consumables::Energy,
       Sounds::duze_warning},
      {"stamina low", false, false, true, false, true, false, Consumables::None, Consumables::Shield, false,
       true, Consumables::Energy, Consumables::Energy, Consumables::Shield, Sounds::duze_warning},
      {"nothing", false, false, false, false, false, false, Consumables::Repair, Consumables::Energy, true,
       false, Consumables::None, Consumables::None, Consumables::None, Sounds::button_hit},
      {"nothing during the intro move", false, false, false, false, false, true, Consumables::Repair,
       Consumables::Energy, true, true, Consumables::None, Consumables::Repair, Consumables::Energy,
       Sounds::button_hit},
      {"health low with the backpack alert", false, true, false, true, false, false, Consumables::Repair,
       Consumables::Energy, true, true, Consumables::None, Consumables::Repair, Consumables::Energy,
       Sounds::button_hit},
      {"mineral with the backpack alert", false, false, false, true, true, false, Consumables::None,
       Consumables::None, false, false, Consumables::None, Consumables::None, Consumables::None,
       Sounds::button_hit},
      {"mineral", false, false, false, false, true, false, Consumables::Repair, Consumables::Energy, false,
       true, Consumables::Mineral, Consumables::None, Consumables::None, Sounds::duze_mineral_detected},
  };
  LevelManager();
  Duze& duze = Ship();
  IngameGUIController& hud = Hud();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One ship and one HUD serve the whole table, so a row starts from healthy values and sets its
    // flags anew; a leftover value would select a different branch.
    Healthy();
    if (c.healthLow) Duze::health = 10.f;
    if (c.staminaLow) Duze::stamina = 5.f;
    duze.isDead = c.dead;
    duze.isBackpackFullAlertActive = c.alert;
    duze.IsPlayingIntroMove = c.intro;
    SetMineralNearby(c.mineral);
    duze.MissingItem = c.missingBefore;
    duze.MissingItem2 = c.missing2Before;
    duze.Bubble->SetActive(c.bubbleBefore);
    auto bubble = duze.Bubble->GetComponent<game::BubbleController>();
    bubble->ActiveConsumable = Consumables::Mothership;  // no case asks for this icon
    world.Frame();
    EXPECT_EQ(duze.Bubble->activeSelf(), c.bubble);
    // If Mothership is still there, the HUD did not touch the icon; this tells no request apart
    // from a request for None.
    EXPECT_EQ(bubble->ActiveConsumable, c.icon == Consumables::None ? Consumables::Mothership : c.icon);
    EXPECT_EQ(duze.MissingItem, c.missing);
    EXPECT_EQ(duze.MissingItem2, c.missing2);
    EXPECT_EQ(LiveLoops(Sounds::duze_warning), c.loop == Sounds::duze_warning ? 1 : 0);
    EXPECT_EQ(LiveLoops(Sounds::duze_mineral_detected), c.loop == Sounds::duze_mineral_detected ? 1 : 0);
    // Each case starts from silence.
    hud.sceneObject()->SetActive(false);
    hud.sceneObject()->SetActive(true);
  }
}

TEST_F(IngameGUIControllerTest, TheWarningLoopsSwitchKeepAndStop) {
  LevelManager();
  Duze& duze = Ship();
  IngameGUIController& hud = Hud();
  Healthy();
  auto loops = [this] {
    return std::pair{LiveLoops(Sounds::duze_warning), LiveLoops(Sounds::duze_mineral_detected)};
  };
  Duze::health = 10.f;
  // Three frames with the same warning still give one voice; starting the loop in each frame would
  // give three.
  world.Frames(3);
  EXPECT_EQ(loops(), (std::pair{1, 0}));  // started once, kept
  Duze::health = 100.f;
  SetMineralNearby(true);
  world.Frame();
  EXPECT_EQ(loops(), (std::pair{0, 1}));
  // 1 of 50 is low, and low stamina outranks the mineral, which is still nearby: the mineral loop
  // ends and the warning starts.
  Duze::stamina = 1.f;
  world.Frame();
  EXPECT_EQ(loops(), (std::pair{1, 0}));
  // The backpack alert with a mineral nearby: no sound type, but the play flag holds, so the
  // warning loop that runs goes on and no mineral loop starts.
  Duze::stamina = 50.f;
  duze.isBackpackFullAlertActive = true;
  world.Frames(2);
  EXPECT_EQ(loops(), (std::pair{1, 0}));
  duze.isBackpackFullAlertActive = false;
  // The loop plays on the HUD.
  int placed = 0;
  for (const auto& v : audio().Voices()) {
    if (v.clip.number != game::ToClip(Sounds::duze_warning)) continue;
    EXPECT_EQ(v.follow.get(), hud.transform());
    ++placed;
  }
  EXPECT_EQ(placed, 1);
  // The three flags go through the same steps by pointer to member: the warning runs, the flag
  // silences it, and clearing the flag lets the next frame start it again.
  struct Stop {
    const char* name;
    bool Duze::*flag;
  } stops[] = {{"dead", &Duze::isDead}, {"cubed", &Duze::isCubed}, {"end reached", &Duze::isEndReached}};
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.name);
    Duze::health = 10.f;
    world.Frame();
    ASSERT_EQ(loops().first + loops().second, 1);
    duze.*s.flag = true;
    world.Frame();
    EXPECT_EQ(loops(), (std::pair{0, 0}));
    duze.*s.flag = false;
  }
  world.Frame();
  ASSERT_EQ(loops(), (std::pair{1, 0}));
  // No frame follows, so deactivating the HUD has to stop its loops by itself.
  hud.sceneObject()->SetActive(false);
  EXPECT_EQ(loops(), (std::pair{0, 0}));
  // Nothing to warn about: silence.
  hud.sceneObject()->SetActive(true);
  // Both causes must go: health is still 10 and the mineral has been near since an earlier step.
  Healthy();
  SetMineralNearby(false);
  world.Frame();
  EXPECT_EQ(loops(), (std::pair{0, 0}));
}

// The enemy bar shows while Enemy is set, whatever the level type, and the tracker comes back once
// Enemy is cleared. Without a manager there is no type to read, so the tracker stays hidden
// although that row names Regular.
TEST_F(IngameGUIControllerTest, TheEnemyBarReplacesTheTrackerWhichShowsOnlyOnRegularAndDesertLevels) {
  struct Case {
    bool withManager;
    LevelType type;
    bool progress;
  } cases[] = {
      {true, LevelType::Regular, true},  {true, LevelType::Desert, true},    {true, LevelType::Worm, false},
      {true, LevelType::EndGame, false}, {false, LevelType::Regular, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) + (c.withManager ? 0 : 10));
    if (c.withManager) LevelManager(c.type);
    Ship();
    IngameGUIController& hud = Hud();
    world.Frame();
    EXPECT_EQ(hud.Progress->isVisible(), c.progress);
    EXPECT_FALSE(hud.EnemyHealth->isVisible());
    // The ship's object plays the enemy; the bar takes its numbers from the two fields below, so
    // 10 of 40 gives a width of 0.25.
    hud.Enemy = ship->sceneObject();
    hud.EnemyMaxHealth = 40.f;
    hud.EnemyCurrentHealth = 10.f;
    world.Frame();
    EXPECT_FALSE(hud.Progress->isVisible());
    EXPECT_TRUE(hud.EnemyHealth->isVisible());
    EXPECT_FLOAT_EQ(WidthOf(hud.EnemyHealthBar), 0.25f);
    hud.Enemy = nullptr;  // the enemy leaves the fight
    world.Frame();
    EXPECT_EQ(hud.Progress->isVisible(), c.progress);
    EXPECT_FALSE(hud.EnemyHealth->isVisible());
    eng::Object::DestroyImmediate(hud.sceneObject());
    eng::Object::DestroyImmediate(ship->sceneObject());
    if (gameHandler) eng::Object::DestroyImmediate(gameHandler->sceneObject());
  }
}

TEST_F(IngameGUIControllerTest, ThePauseButtonStopsTheShipAndOpensThePauseMenu) {
  GameHandler& manager = LevelManager();
  Duze& duze = Ship();
  Hud();
  world.Frame();
  // Sounds from the set-up are dropped, so that front() below is the sound of the press.
  audio().ClearCalls();

  PressButton("PauseButton");  // hidden during the intro flight: nothing
  EXPECT_FALSE(duze.isOnPauseScreen);
  manager.PauseButtonHe->show();
  PressButton("PauseButton");
  EXPECT_TRUE(duze.isOnPauseScreen);
  const auto pause = manager.PauseGUI->GetComponent<game::PauseGUIController>();
  ASSERT_EQ(pause->setupPausePanelCalls.size(), 1u);
  EXPECT_EQ(pause->setupPausePanelCalls.front(), (game::PauseGUIController::SetupCall{true, true}));
  ASSERT_FALSE(audio().calls().empty());
  EXPECT_EQ(audio().calls().front().number, game::ToClip(Sounds::button_hit));
}

}  // namespace
