// The level manager's frame: the intro flight out of the first mothership, the HUD buttons
// and their layout, the camera bounds, music by distance, fight music, heat and the mission
// counters.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "player/WeaponOnOffController.h"
#include "screens/CallMotherShipButtonController.h"
#include "tests/game/LevelFixture.h"
#include "uitools/HerpElement.h"
#include "world/CameraFollow.h"
#include "world/FoVController.h"
#include "world/Music.h"
#include "world/TutorialGUIController.h"

namespace game {
namespace {

class GameHandlerFrame : public testing::LevelFixture {
 protected:
  // Rect() comes before the HerpElement, so the panel has its rect transform by the time the
  // component is added.
  eng::Ref<vexa::HerpElement> Panel(const char* name) {
    return world.Spawn(name).Rect().Add<vexa::HerpElement>().component();
  }
  // The cast is dereferenced unchecked, which relies on Rect() having just given the object a
  // RectTransform.
  eng::Ref<eng::SceneObject> Button(const char* name, eng::Vector2 anchored = {}) {
    auto o = world.Spawn(name).Rect();
    dynamic_cast<eng::RectTransform*>(o.ref()->transform())->SetAnchoredPosition(anchored);
    return o.ref();
  }
  // Only for objects made with a RectTransform, as Button does; on a plain transform the cast
  // would yield null.
  static eng::RectTransform& Rect(const eng::Ref<eng::SceneObject>& o) {
    return *dynamic_cast<eng::RectTransform*>(o->transform());
  }
};

TEST_F(GameHandlerFrame, TheIntroEndsWhenTheShipPassesZeroAfterTheArrival) {
  GameHandler& m = Manager();
  m.PauseButtonHe = Panel("PausePanel");
  Ship({-3.f, 0.25f, 0.f});
  Mothership(-3.f, "First");
  Mothership(40.f, "Last");
  world.Frame();
  EXPECT_TRUE(m.firstMothership);
  EXPECT_FALSE(m.shouldPlayIntroMove);  // still arriving
  int frames = 0;
  // The limit turns a flight that never finishes into a failed assertion below instead of a test
  // that hangs.
  while (!m.finishedIntroMove && frames < 600) {
    world.Frame();
    ++frames;
    // The flag is read again because the frame just run may have ended the intro; that last frame
    // has the ship at or past zero and the panel showing.
    if (!m.finishedIntroMove) {
      EXPECT_LT(ship->GetPosition().x, 0.f);
      EXPECT_FALSE(m.PauseButtonHe->isVisible());
    }
  }
  ASSERT_TRUE(m.finishedIntroMove);
  // The final step may overshoot, so the position is checked as at or past zero and not as equal
  // to it.
  EXPECT_GE(ship->GetPosition().x, 0.f);
  EXPECT_EQ(ship->GetPosition().z, 0.f);
  EXPECT_FALSE(m.shouldPlayIntroMove);
  EXPECT_FALSE(ship->IsPlayingIntroMove);
  EXPECT_FALSE(ship->StopDuzeMovement);
  EXPECT_TRUE(m.PauseButtonHe->isVisible());
  // The arrival took its 2 s; the flight itself less than the 143 frames of its full length.
  EXPECT_GT(m.introSpeed, 0.f);
  EXPECT_TRUE(m.firstMothership->GetComponent<eng::Animation>()->IsPlaying("mothership_idle"));
}

// With no mothership to leave and no crossing of zero, the frame count alone ends the flight.
TEST_F(GameHandlerFrame, WithoutAFirstMothershipTheIntroLastsExactly143Frames) {
  // A ship so slow it never reaches x 0.
  Resource("Settings/Variables", R"([{"CommonKey":"duze_max_speed","Value":0.001}])");
  // The speed table is registered before the manager and the ship are made, so that they find the
  // slow speed when they read it.
  GameHandler& m = Manager();
  m.PauseButtonHe = Panel("PausePanel");
  Ship({5.f, 5.f, 0.f});
  world.Frame();
  // The spawn position of (5, 5) is discarded, which shows that the manager places the ship
  // itself.
  EXPECT_EQ(ship->GetPosition(), eng::Vector3(-8.f, 1.f, 0.f));  // at DuzeStartPos
  int flying = 1;                                                // the first frame flew too
  // The bound of 1000 is well above 143, so a flight that is too long shows up as a wrong count
  // and not as a cut-off loop.
  while (!m.finishedIntroMove && flying < 1000) {
    const float before = m.introSpeed;
    world.Frame();
    // introSpeed drops on a frame that flies and on no other, so comparing it before and after
    // counts the flying frames. The frame that merely finishes the intro leaves it unchanged and
    // is not counted.
    if (m.introSpeed < before) {
      ++flying;
      EXPECT_FALSE(m.PauseButtonHe->isVisible());
    }
  }
  EXPECT_EQ(flying, 143);
  // Still short of zero, so the end came from the count and not from the position.
  EXPECT_LT(ship->GetPosition().x, 0.f);
  EXPECT_TRUE(m.PauseButtonHe->isVisible());  // from the frame after the last flying one
}

// The manager has to react to the flag going up, not to its being up: the flag stays raised for
// the first 100 frames and yet gives one setup.
TEST_F(GameHandlerFrame, TheMoveTutorialIsSetUpOncePerRaisingOfItsFlag) {
  GameHandler& m = Manager();
  auto tutorial = world.Spawn("TutorialGUI").Active(false);
  auto panel = tutorial.Add<TutorialGUIController>();
  m.TutorialGUI = tutorial.ref();
  m.ControllerGUI = world.Spawn("ControllerGUI").ref();
  m.IngameGUI = world.Spawn("IngameGUI").ref();
  m.ShowMoveTutorialIfReady = true;
  Ship({1.f, 0.f, 0.f});  // already past x 0: the flight is over at once
  world.Frames(100);
  ASSERT_EQ(panel->setupCount(), 1);
  // The front entry is safe to read because the assertion above has stopped the test if the list
  // is not exactly one long.
  const TutorialGUIController::Setup& s = panel->setups.front();
  EXPECT_EQ(s.message, "");
  EXPECT_EQ(s.titleMessage, "welcome_duze_title");
  EXPECT_EQ(s.bodyMessage, "welcome_duze_body");
  EXPECT_EQ(s.nextPanelMessage, "tut_move");
  EXPECT_EQ(s.textAlignmentOptions, TextAlignmentOptions::Center);
  EXPECT_TRUE(s.giveBackControlAfterTutorial);
  EXPECT_FALSE(s.showBuyRobitButton);
  EXPECT_TRUE(m.TutorialGUI->activeSelf());
  EXPECT_FALSE(m.ControllerGUI->activeSelf());
  EXPECT_FALSE(m.IngameGUI->activeSelf());
  // The panel clears the flag when it closes; a trigger may raise it again.
  m.ShowMoveTutorialIfReady = false;
  // Some frames must pass with the flag down, so that the manager sees it lowered and treats the
  // next raise as a new one.
  world.Frames(3);
  m.ShowMoveTutorialIfReady = true;
  world.Frames(50);
  EXPECT_EQ(panel->setupCount(), 2);
}

// One ship state and the three things it should show. The values from allowButton to watchAd are
// inputs; call, countdown and circle are the expected results. The table fills them by position,
// so a new field must go into each row at the same place.
struct CallCase {
  const char* name;
  bool allowButton;
  float stamina;
  bool helpInProgress;
  Duze::Consumables missing;
  int energyCells;
  bool dead;
  GameHandler::LevelType type;
  bool watchAd;
  bool call;
  bool countdown;
  bool circle;
};

class CallButton : public GameHandlerFrame, public ::testing::WithParamInterface<CallCase> {};

TEST_P(CallButton, ShowsByTheShipsState) {
  const CallCase& c = GetParam();
  // The prefix has to be set before the manager is created, and the type is then overwritten from
  // the case.
  AppController::PLANET_LEVEL_PREFIX = "Level";  // keeps the scene's type
  GameHandler& m = Manager();
  m.levelType = c.type;
  m.CallMothershipButton = world.Spawn("Call").ref();
  auto call = m.CallMothershipButton->AddComponent<CallMotherShipButtonController>();
  call->isWatchAdShowing = c.watchAd;
  m.CallMothershipCountdownButton = world.Spawn("Countdown").ref();
  Ship({1.f, 0.f, 0.f});
  DuzeDataController::SetConsumableCount(Duze::Consumables::Energy, c.energyCells, 0);
  // The frame lets the manager and the ship start up first. The state is written after it and the
  // method is called directly, so no update runs in between that could change the values under
  // test.
  world.Frame();
  ship->allowCallMothershipButton = c.allowButton;
  ship->isHelpInProgress = c.helpInProgress;
  ship->MissingItem = c.missing;
  ship->isDead = c.dead;
  Duze::stamina = c.stamina;
  m.EnableCallMothershipButtonIfNeeded();
  EXPECT_EQ(m.CallMothershipButton->activeSelf(), c.call);
  EXPECT_EQ(m.CallMothershipCountdownButton->activeSelf(), c.countdown);
  EXPECT_EQ(call->ShowWithProgressCircle, c.circle);
}

using C = Duze::Consumables;
using L = GameHandler::LevelType;
// Rows are best read against the first one, which shows the call button for a ship that lacks
// energy and has no cell. One cell, no missing item, death or a worm level each turns that off. At
// zero stamina the button appears even when it is not allowed, and the circle goes with it unless
// help is already on its way. An open ad offer or the EndGame type gives the countdown instead.
const CallCase kCallCases[] = {
    {"NeedsEnergyWithoutCells", true, 50.f, false, C::Energy, 0, false, L::Regular, false, true, false,
     false},
    {"HasACell", true, 50.f, false, C::Energy, 1, false, L::Regular, false, false, false, false},
    {"OutOfEnergyShowsTheCircle", true, 0.f, false, C::Energy, 0, false, L::Regular, false, true, false,
     true},
    {"HelpComing", true, 0.f, true, C::Energy, 0, false, L::Regular, false, true, false, false},
    {"NeedsNothing", true, 50.f, false, C::None, 0, false, L::Regular, false, false, false, false},
    {"Dead", true, 50.f, false, C::Energy, 0, true, L::Regular, false, false, false, false},
    {"WormLevel", true, 50.f, false, C::Energy, 0, false, L::Worm, false, false, false, false},
    {"EndGame", true, 0.f, false, C::Energy, 0, false, L::EndGame, false, false, true, false},
    {"CountdownWhileNotAllowed", false, 50.f, false, C::Energy, 0, false, L::Regular, false, false, true,
     false},
    {"CountdownOffWhenDead", false, 50.f, false, C::Energy, 0, true, L::Regular, false, false, false, false},
    {"OutOfEnergyNotAllowed", false, 0.f, false, C::Energy, 0, false, L::Regular, false, true, false, true},
    {"OutOfEnergyWithTheOfferOpen", false, 0.f, false, C::Energy, 0, false, L::Regular, true, false, true,
     false},
};
INSTANTIATE_TEST_SUITE_P(GameHandlerFrame, CallButton, ::testing::ValuesIn(kCallCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameHandlerFrame, ButtonsStateShowsConsumablesAndTheWeaponButtonAndMovesTheGrabButton) {
  GameHandler& m = Manager();
  m.EnergyButtonHe = Panel("EnergyPanel");
  m.WeaponButton = Button("Weapon");
  // The two buttons start at different heights, 3 and 1, and the grab button also has its own x
  // and z. This way the test can tell a change of height alone from a copy of the whole position.
  m.WeaponButton->transform()->SetPosition({0.f, 3.f, 0.f});
  auto arrow = world.Spawn("Arrow").Active(false);
  m.WeaponButton->AddComponent<WeaponOnOffController>()->TutorialArrowDown = arrow.ref();
  m.GrabReleaseButton = Button("Grab");
  m.GrabReleaseButton->transform()->SetPosition({-4.f, 1.f, 2.f});
  m.AlienTutorialGUI = world.Spawn("Alien").Active(false).ref();
  Ship({1.f, 0.f, 0.f});
  world.Frame();
  // The first frame stores the grab button's own height. The later return to y 1 depends on it, so
  // the button must be in place before that frame.
  EXPECT_FLOAT_EQ(m.GrabButtonDefYPos, 1.f);

  // Without the laser the weapon button stays off and the grab button takes its place.
  m.ChangeButtonsState(true);
  EXPECT_TRUE(m.EnergyButtonHe->isVisible());
  EXPECT_FALSE(m.WeaponButton->activeSelf());
  EXPECT_EQ(m.GrabReleaseButton->transform()->position(), eng::Vector3(-4.f, 3.f, 2.f));

  DuzeDataController::SetCompleteTutorial(true);
  DuzeDataController::GiveAbility(AbilityTypes::LaserGun);
  m.ChangeButtonsState(true);
  EXPECT_TRUE(m.WeaponButton->activeSelf());
  // Once the weapon button shows, the grab button goes back to the stored height.
  EXPECT_EQ(m.GrabReleaseButton->transform()->position(), eng::Vector3(-4.f, 1.f, 2.f));

  m.ChangeButtonsState(false);
  EXPECT_FALSE(m.EnergyButtonHe->isVisible());
  EXPECT_FALSE(m.WeaponButton->activeSelf());
  // Holding an object in a beam keeps the weapon button.
  ship->GravityObject = world.Spawn("Rock").ref();
  m.ChangeButtonsState(false);
  EXPECT_TRUE(m.WeaponButton->activeSelf());
  // The hide flag wins over the held object, which is still set here.
  m.hideWeaponButton = true;
  m.ChangeButtonsState(false);
  EXPECT_FALSE(m.WeaponButton->activeSelf());
  m.hideWeaponButton = false;
  // The alien tutorial hides the consumables and points at the weapon button.
  m.AlienTutorialGUI->SetActive(true);
  m.ChangeButtonsState(true);
  EXPECT_FALSE(m.EnergyButtonHe->isVisible());
  EXPECT_TRUE(arrow.ref()->activeSelf());
  m.AlienTutorialGUI->SetActive(false);
  // A cubed ship is treated as if the buttons were switched off, although the call passes true and
  // the laser is owned.
  ship->isCubed = true;
  m.ChangeButtonsState(true);
  EXPECT_FALSE(m.EnergyButtonHe->isVisible());
  EXPECT_FALSE(m.WeaponButton->activeSelf());
}

// Two passes over the same controls, left-handed and then right-handed. The second starts from the
// mirrored layout, so it also shows that switching back restores the signs instead of flipping
// them once more.
TEST_F(GameHandlerFrame, TheHandMirrorsEveryControl) {
  GameHandler& m = Manager();
  m.EnergyButton = Button("Energy", {30.f, 5.f});
  m.WeaponButton = Button("Weapon", {-40.f, 5.f});
  m.GrabReleaseButton = Button("Grab", {-50.f, 5.f});
  m.CallMothershipCountdownButton = Button("Countdown", {7.f, 5.f});
  m.Joystick = Button("Joystick", {12.f, 5.f});
  m.ShootJoystick = Button("ShootJoystick", {-12.f, 5.f});
  Ship({1.f, 0.f, 0.f});
  world.Frame();
  // One value serves for both anchor corners, since equal minimum and maximum anchors pin a
  // control to a point and leave its size alone.
  struct Expect {
    eng::Ref<eng::SceneObject> button;
    eng::Vector2 anchor, pivot;
    float x;
  };
  DuzeDataController::SetCurrentControl(1);  // left-handed
  m.ChangeButtonsPosition();
  // Controls follow three patterns. Energy, weapon and grab move to the other side and negate x,
  // as 30 becomes -30. The countdown ignores its starting x of 7 and takes a fixed 260 here and
  // -48 on the right. The joysticks change anchor and pivot but keep x. The y of 5 is left alone
  // in all of them.
  for (const Expect& e :
       {Expect{m.EnergyButton, {1, 1}, {1, 0}, -30.f}, Expect{m.WeaponButton, {0, 0}, {1, 0}, 40.f},
        Expect{m.GrabReleaseButton, {0, 0}, {1, 0}, 50.f},
        Expect{m.CallMothershipCountdownButton, {0, 1}, {1, 0}, 260.f},
        Expect{m.Joystick, {1, 0}, {1, 0}, 12.f}, Expect{m.ShootJoystick, {0, 0}, {1, 0}, -12.f}}) {
    SCOPED_TRACE("left " + e.button->name());
    EXPECT_EQ(Rect(e.button).anchorMin(), e.anchor);
    EXPECT_EQ(Rect(e.button).anchorMax(), e.anchor);
    EXPECT_EQ(Rect(e.button).pivot(), e.pivot);
    EXPECT_FLOAT_EQ(Rect(e.button).anchoredPosition().x, e.x);
    EXPECT_FLOAT_EQ(Rect(e.button).anchoredPosition().y, 5.f);
  }
  DuzeDataController::SetCurrentControl(0);
  m.ChangeButtonsPosition();
  for (const Expect& e :
       {Expect{m.EnergyButton, {0, 1}, {0, 0}, 30.f}, Expect{m.WeaponButton, {1, 0}, {0, 0}, -40.f},
        Expect{m.GrabReleaseButton, {1, 0}, {0, 0}, -50.f},
        Expect{m.CallMothershipCountdownButton, {1, 1}, {1, 0}, -48.f},
        Expect{m.Joystick, {0, 0}, {0, 0}, 12.f}, Expect{m.ShootJoystick, {1, 0}, {0, 0}, -12.f}}) {
    SCOPED_TRACE("right " + e.button->name());
    EXPECT_EQ(Rect(e.button).anchorMin(), e.anchor);
    EXPECT_EQ(Rect(e.button).pivot(), e.pivot);
    EXPECT_FLOAT_EQ(Rect(e.button).anchoredPosition().x, e.x);
  }
}

// With motherships at -10 and 110, the camera stops 2 units inside them, at -8 and 108, while the
// ship may go 1.9 units beyond, to -11.9 and 111.9. A limit of 9999 in either direction stands for
// an open side.
TEST_F(GameHandlerFrame, CameraBoundsBetweenTheMotherships) {
  GameHandler& m = Manager();
  auto camera = world.Spawn("Camera");
  auto follow = camera.Add<CameraFollow>();
  m.MainCamera = camera.ref();
  Ship({1.f, 0.f, 0.f});
  Mothership(-10.f, "First");
  m.lastMothership = Mothership(110.f, "Last");
  world.Frame();
  struct Case {
    bool noBounds, first, last;
    float camMin, camMax, shipMin, shipMax;
  };
  // The manager found this one itself during the frame. The reference is kept because the loop
  // clears the manager's own field and must be able to put it back.
  const eng::Ref<eng::SceneObject> first = m.firstMothership;
  // The second case has both motherships but asks for no bounds, so the argument overrides them.
  // The last two remove one mothership each and show that the sides are worked out independently.
  for (const Case& c : {Case{false, true, true, -8.f, 108.f, -11.9f, 111.9f},
                        Case{true, true, true, -9999.f, 9999.f, -9999.f, 9999.f},
                        Case{false, false, true, -9999.f, 108.f, -9999.f, 111.9f},
                        Case{false, true, false, -8.f, 9999.f, -11.9f, 9999.f}}) {
    SCOPED_TRACE(std::to_string(c.noBounds) + std::to_string(c.first) + std::to_string(c.last));
    m.firstMothership = c.first ? first : eng::Ref<eng::SceneObject>();
    // Taken before the field may be cleared, so that the end of the pass can restore it for the
    // next case.
    const eng::Ref<eng::SceneObject> last = m.lastMothership;
    if (!c.last) m.lastMothership = nullptr;
    m.ChangeCameraBounds(c.noBounds);
    EXPECT_FLOAT_EQ(follow->minX, c.camMin);
    EXPECT_FLOAT_EQ(follow->maxX, c.camMax);
    EXPECT_FLOAT_EQ(m.boundaries->minX, c.shipMin);
    EXPECT_FLOAT_EQ(m.boundaries->maxX, c.shipMax);
    m.lastMothership = last ? last : world->Find("LastParent/Last");
  }
}

TEST_F(GameHandlerFrame, TheMusicFadesOverTheLastFiveUnits) {
  DuzeDataController::SetMusicVolume(0.8f);
  GameHandler& m = Manager();
  Ship({1.f, 0.f, 0.f});
  world.Frame();
  m.lastMothership = Mothership(50.f);
  // The share is the distance left divided by 5 and held between 0 and 1. At x 47 there are 3
  // units left, so 3 / 5 = 0.6 and the volume is 0.8 * 0.6 = 0.48. At x 40 the 10 units left would
  // give 2 and are capped at 1; at x 52 the ship is past the end and the share stays at 0.
  for (const auto& [x, share] : {std::pair{47.f, 0.6f}, {40.f, 1.f}, {50.f, 0.f}, {52.f, 0.f}}) {
    SCOPED_TRACE(x);
    ship->transform()->SetPosition({x, 0.f, 0.f});
    // The check is called directly after the move, so the ship's own motion in a frame cannot
    // shift the distance.
    m.CheckLastMotherShipDistance();
    EXPECT_NEAR(eng::AudioManager::Current().musicVolume(), 0.8f * share, 1e-6f);
  }
}

TEST_F(GameHandlerFrame, TheWormNoiseFadesOverTheLastFiveUnitsBeforeTheWormLevelsEnd) {
  // The loop needs a catalog entry to play, so this is registered before the manager starts it in
  // the frame below.
  Resource("Audio/AudioCatalog",
           R"([{"kind":"sound","number":20,"name":"large_debris_loop","length":2,"loop":true}])");
  AppController::IS_MODIFIED_LEVEL_RESTART = true;  // no reversed entry
  GameHandler& m = Manager();
  m.levelType = GameHandler::LevelType::Worm;
  m.WormBossEndTriggerGo = world.Spawn("WormEnd", {10.f, 0.f, 0.f}).ref();
  Ship({1.f, 0.f, 0.f});
  world.Frame();
  // Without a sound that really plays, the volumes below would prove nothing, so the test stops
  // here.
  ASSERT_TRUE(m.wormBossSoundLoop.isPlaying());
  // The same fade as for the music, measured to the end trigger at x 10: from x 7 there are 3 of 5
  // units left, which gives 0.6.
  for (const auto& [x, volume] : {std::pair{7.f, 0.6f}, {0.f, 1.f}, {10.f, 0.f}, {12.f, 0.f}}) {
    SCOPED_TRACE(x);
    ship->transform()->SetPosition({x, 0.f, 0.f});
    m.CheckWormBossEndDistance();
    EXPECT_NEAR(m.wormBossSoundLoop.volume(), volume, 1e-6f);
  }
}

TEST_F(GameHandlerFrame, ScreenSwitchesShowOneScreenAndHideTheOthers) {
  GameHandler& m = Manager();
  Ship({1.f, 0.f, 0.f});
  const auto screen = [this](const char* name) { return world.Spawn(name).ref(); };
  m.ControllerGUI = screen("Controller");
  m.IngameGUI = screen("Ingame");
  m.PauseGUI = screen("Pause");
  m.TutorialGUI = screen("Tutorial");
  m.AlienTutorialGUI = screen("Alien");
  m.MotherShipConversationGUI = screen("Mother");
  m.SquidblobDialogGUI = screen("Squidblob");
  m.WaspQueenDialogGUI = screen("WaspQueen");
  world.Frame();
  // Holding the switch as a member pointer lets one loop drive all six methods.
  struct Case {
    void (GameHandler::*show)();
    eng::Ref<eng::SceneObject> shown;
    std::vector<eng::Ref<eng::SceneObject>> hidden;
  };
  // The pause and tutorial rows list only the controls and the HUD as hidden. The other four also
  // close the tutorial, and the two dialogs at the end close each other.
  const Case cases[] = {
      {&GameHandler::ShowPauseGUI, m.PauseGUI, {m.ControllerGUI, m.IngameGUI}},
      {&GameHandler::ShowTutorialGUI, m.TutorialGUI, {m.ControllerGUI, m.IngameGUI}},
      {&GameHandler::ShowAlienTutorialGUI, m.AlienTutorialGUI, {m.ControllerGUI, m.IngameGUI, m.TutorialGUI}},
      {&GameHandler::ShowMotherShipConversationGUI,
       m.MotherShipConversationGUI,
       {m.ControllerGUI, m.IngameGUI, m.TutorialGUI}},
      {&GameHandler::ShowSquidblobDialogGUI,
       m.SquidblobDialogGUI,
       {m.ControllerGUI, m.IngameGUI, m.TutorialGUI, m.WaspQueenDialogGUI}},
      {&GameHandler::ShowWaspQueenDialogGUI,
       m.WaspQueenDialogGUI,
       {m.ControllerGUI, m.IngameGUI, m.TutorialGUI, m.SquidblobDialogGUI}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown->name());
    // The screens are switched on first so that finding one off afterwards is the work of the
    // method and not left over from the previous case.
    for (const auto& o :
         {m.ControllerGUI, m.IngameGUI, m.TutorialGUI, m.SquidblobDialogGUI, m.WaspQueenDialogGUI})
      o->SetActive(true);
    // This must follow the loop above, because the screen to be shown can be one of those just
    // switched on; starting it off makes its appearance meaningful.
    c.shown->SetActive(false);
    (m.*c.show)();
    EXPECT_TRUE(c.shown->activeSelf());
    for (const auto& o : c.hidden) EXPECT_FALSE(o->activeSelf()) << o->name();
  }
}

TEST_F(GameHandlerFrame, UpdateCameraFollowsABossOrComesBackToTheShip) {
  GameHandler& m = Manager();
  auto camera = world.Spawn("Camera");
  auto follow = camera.Add<CameraFollow>();
  auto fov = camera.Add<FoVController>();
  m.MainCamera = camera.ref();
  Ship({1.f, 0.f, 0.f});
  world.Frame();
  // True leaves the camera on the ship but limits the ship to the current screen, and the call
  // with false below lifts that limit again.
  m.UpdateCamera(true);
  EXPECT_TRUE(follow->canFollowPlayer);
  EXPECT_TRUE(m.boundaries->UseCurrentScreenBounds);
  // These four values imitate a camera left over from a boss fight; each differs from what the
  // return to the ship should restore.
  follow->smoothSpeed = 0.5f;
  follow->offset = {3.f, 1.f, -20.f};
  follow->CameraTarget = nullptr;
  fov->isBossFight = true;
  m.UpdateCamera(false);
  EXPECT_FLOAT_EQ(follow->smoothSpeed, 0.125f);
  EXPECT_EQ(follow->CameraTarget, ship->GetTransform());
  // Only the sideways part of the offset is cleared; height and depth keep the values set above.
  EXPECT_EQ(follow->offset, eng::Vector3(0.f, 1.f, -20.f));
  EXPECT_FALSE(m.boundaries->UseCurrentScreenBounds);
  EXPECT_FALSE(fov->isBossFight);
}

class FightMusic : public GameHandlerFrame, public ::testing::WithParamInterface<const char*> {};

// The fight music plays at least 5 s from the start of a fight; a longer fight ends it on the
// first frame without one; never on "Vulcan".
TEST_P(FightMusic, PlaysAtLeastFiveSeconds) {
  AppController::PLANET_LEVEL_PREFIX = GetParam();
  const bool vulcan = std::string(GetParam()) == "Vulcan";
  GameHandler& m = Manager();
  Ship({1.f, 0.f, 0.f});
  world.Frame();
  auto& audio = eng::AudioManager::Current();
  // Counts crossfades since the last ClearCalls. A fight adds one when its music comes in and one
  // when it goes out.
  const auto crossfades = [&audio] {
    int n = 0;
    for (const eng::AudioCall& call : audio.calls())
      if (call.kind == eng::AudioCall::Kind::CrossfadeMusic) ++n;
    return n;
  };
  // Music calls from the level's start are dropped here, so the counts below belong to the fights
  // alone.
  audio.ClearCalls();
  ship->IsInFight = true;
  world.RunFor(1.0);
  ship->IsInFight = false;
  // A fight of 1 s plus 3.5 s of quiet makes 4.5 s, still under the minimum, so only the way in
  // has been counted. The next second brings the total to 5.5 s and the way out.
  world.RunFor(3.5);
  EXPECT_EQ(crossfades(), vulcan ? 0 : 1);  // in, still counting
  world.RunFor(1.0);
  EXPECT_EQ(crossfades(), vulcan ? 0 : 2);  // out after 5 s
  // The timer and the flag must be clear again on Vulcan too, where no crossfade took place.
  EXPECT_EQ(m.inFightTime, 0.f);
  EXPECT_FALSE(m.wasInFight);
  ship->IsInFight = true;
  // Six seconds is past the minimum, so a single frame after the fight is enough for the way out:
  // two more crossfades, four in all.
  world.RunFor(6.0);
  ship->IsInFight = false;
  world.Frame();
  EXPECT_EQ(crossfades(), vulcan ? 0 : 4);
}
INSTANTIATE_TEST_SUITE_P(GameHandlerFrame, FightMusic, ::testing::Values("Desert", "Vulcan"));

TEST_F(GameHandlerFrame, HeatingRunsAtOnceThenEveryHalfSecondOfScaledTimeAndCoolingStopsAtZero) {
  GameHandler& m = Manager();
  Ship({1.f, 0.f, 0.f});
  world.Frame();
  Duze::health = 50.f;
  // Each step then changes the heat by 10, so the readings below count steps.
  m.coldHeatChangeVal = 10.f;
  m.StartOverheat();
  world.Frame();
  EXPECT_FLOAT_EQ(Duze::overheat, 10.f);  // at once
  // One second holds two half-second steps: 10 + 2 * 10 = 30.
  world.RunFor(1.0);
  EXPECT_FLOAT_EQ(Duze::overheat, 30.f);
  // With the time scale at zero the repeating step does not come due, however long the world runs.
  eng::Time::SetTimeScale(0.f);
  world.RunFor(2.0);
  EXPECT_FLOAT_EQ(Duze::overheat, 30.f);  // held
  eng::Time::SetTimeScale(1.f);
  m.StartOverheat();  // a second start does not double the rate
  world.Frame();
  world.RunFor(0.4);
  // One step of 10 since the restart; two repeats running side by side would have given more.
  EXPECT_FLOAT_EQ(Duze::overheat, 40.f);
  m.CancelOverheat(true);
  world.Frame();
  // Cooling also takes its first step at once, 40 - 10 = 30. The remaining three steps need 1.5 s,
  // so the 2 s that follow also cover the stop at zero.
  EXPECT_FLOAT_EQ(Duze::overheat, 30.f);
  world.RunFor(2.0);
  EXPECT_FLOAT_EQ(Duze::overheat, 0.f);
  // Both repeats must have ended by themselves, otherwise a later heating would be working against
  // a cooling that still runs.
  EXPECT_FALSE(m.IsInvoking("CoolDownDuze"));
  EXPECT_FALSE(m.IsInvoking("ChangeOverheatValue"));
  // The heat peaked at 40 here, and heat below the top costs no health.
  EXPECT_FLOAT_EQ(Duze::health, 50.f);
}

TEST_F(GameHandlerFrame, OverheatCostsHealthPastTheTopNeverBelowZeroAndShowsOnTheShip) {
  Manager();
  Duze& duze = Ship({1.f, 0.f, 0.f});
  auto body = world.Spawn("Body");
  auto renderer = body.Add<eng::SkinnedMeshRenderer>();
  auto smoke = world.Spawn("Smoke").Add<eng::ParticleSystem>();
  (void)duze;
  // The renderer and the smoke are static references, so they are set before the first SetOverheat
  // call that is to show on them.
  Duze::duzeSkinnedMeshRenderer = renderer.component();
  Duze::duzeOverheatSmokePS = smoke.component();
  Duze::health = 10.f;
  Duze::overheat = 98.f;
  Duze::SetOverheat(5.f);
  // The step that crosses the top is kept whole, 98 + 5 = 103, and costs one health. The next call
  // brings the heat back to 100 and costs another one.
  EXPECT_FLOAT_EQ(Duze::overheat, 103.f);
  EXPECT_FLOAT_EQ(Duze::health, 9.f);
  Duze::SetOverheat(5.f);
  EXPECT_FLOAT_EQ(Duze::overheat, 100.f);
  EXPECT_FLOAT_EQ(Duze::health, 8.f);
  // The rates fit two per degree above 70: (100 - 70) * 2 = 60 here, and (80 - 70) * 2 = 20 after
  // the cooling below.
  EXPECT_FLOAT_EQ(smoke->rateOverTime, 60.f);
  Duze::SetOverheat(-20.f);
  EXPECT_FLOAT_EQ(Duze::overheat, 80.f);
  EXPECT_FLOAT_EQ(smoke->rateOverTime, 20.f);
  Duze::SetOverheat(-20.f);
  EXPECT_FLOAT_EQ(smoke->rateOverTime, 0.f);  // 60 at most, none at 70 or below
  // The floor: a hot ship at no health stays at 0.
  Duze::health = 0.5f;
  Duze::overheat = 100.f;
  Duze::SetOverheat(1.f);
  EXPECT_FLOAT_EQ(Duze::health, 0.f);
  Duze::SetOverheat(1.f);
  EXPECT_FLOAT_EQ(Duze::health, 0.f);
  Duze::overheat = 0.f;
  // Heat has the same floor: cooling by 3 from zero stays at zero.
  Duze::SetOverheat(-3.f);
  EXPECT_FLOAT_EQ(Duze::overheat, 0.f);
  (void)renderer;
}

TEST_F(GameHandlerFrame, WaspNestsThreeOfFourCompleteTheMissionAndOpenTheDoor) {
  // The share needed for completion comes from this table, so it is registered before the manager
  // is created.
  Resource("Settings/Constants", R"([{"CommonKey":"clear_wasp_nest_percent","Value":75}])");
  DuzeDataController::SetCompleteTutorial(true);
  Hud();
  GameHandler& m = Manager();
  Ship({1.f, 0.f, 0.f});
  // The nests exist before the first frame, as the manager takes its total of four from the scene.
  for (int i = 0; i < 4; ++i) world.Spawn("Nest").Tag("InfectedWaspNest");
  Mothership(-5.f, "First");
  const eng::Ref<eng::SceneObject> last = Mothership(60.f, "Last");
  m.lastMothership = last;
  world.Frame();
  // The mission element is dereferenced from here on, so the test stops if the manager did not
  // create one.
  ASSERT_TRUE(m.clearedWaspNestMission);
  // An open mission keeps the last mothership shut; the opening animation has to follow from
  // completion alone.
  EXPECT_TRUE(last->GetComponent<eng::Animation>()->IsPlaying("mothership_stuck_close_door"));
  ship->clearedWaspNestCount = 2;
  world.Frame();
  // Two of four cleared nests are 50%, below the 75 required.
  EXPECT_EQ(Counter(m.clearedWaspNestMission), "50%");
  EXPECT_FALSE(m.clearedWaspNestMission->IsMissionDone());
  ship->clearedWaspNestCount = 3;
  world.Frame();
  EXPECT_EQ(Counter(m.clearedWaspNestMission), "75%");
  // Exactly 75% already completes the mission, so the limit itself counts as enough.
  EXPECT_TRUE(m.clearedWaspNestMission->IsMissionDone());
  EXPECT_TRUE(last->GetComponent<eng::Animation>()->IsPlaying("mothership_stuck_open_door"));
  ship->clearedWaspNestCount = 6;
  world.Frame();
  // Six cleared out of four would be 150%; the display stops at 100%.
  EXPECT_EQ(Counter(m.clearedWaspNestMission), "100%");
}

TEST_F(GameHandlerFrame, TheCrystalMissionCountsTheCollectedValueAndCompletes) {
  DuzeDataController::SetCompleteTutorial(true);
  Hud();
  GameHandler& m = Manager();
  Ship({1.f, 0.f, 0.f});
  for (int i = 0; i < 3; ++i) {
    auto c = world.Spawn("Crystal").Tag("Mineral");
    // The total is the sum of the values, 3 * 2 = 6, and not the number of crystals. That is why 4
    // collected reads "4/6" below.
    c.Add<MineralSettings>()->MineralValue = 2;
  }
  world.Frame();
  ASSERT_TRUE(m.collectCrystalMission);
  Duze::mineralVal = 4;
  world.Frame();
  EXPECT_EQ(Counter(m.collectCrystalMission), "4/6");
  EXPECT_FALSE(m.collectCrystalMission->IsMissionDone());
  // The mission completes when the collected value equals the total; it need not go past it.
  Duze::mineralVal = 6;
  world.Frame();
  EXPECT_TRUE(m.collectCrystalMission->IsMissionDone());
  EXPECT_EQ(m.collectCrystalMission->CompletedMessage, "mission_crystals");  // the key's text in this test
  Duze::oresVal = 35;
  // The ores counter borrows the crystal mission's element, so the test needs no ores in the
  // scene. After the frame the element shows the ores count, which is written as a plain number
  // without a total.
  m.collectOresMission = m.collectCrystalMission;
  world.Frame();
  EXPECT_EQ(Counter(m.collectOresMission), "35");
}

}  // namespace
}  // namespace game
