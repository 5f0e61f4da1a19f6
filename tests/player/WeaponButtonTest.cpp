/*
 * Follows the weapon button from finger to ship: a short press toggles the laser, and a long one
 * opens the radial menu, whose buttons choose a weapon that is applied on release. The touch area
 * measures the press, WeaponController holds the choice in static fields and puts it into effect,
 * and the on/off controller shows it as icon and label. The tests call the pointer handlers
 * directly and move the stopwatch's clock by hand. A long press is noticed only in a frame, so a
 * frame must run between moving the clock and checking the menu.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "player/GrabReleaseController.h"
#include "player/HUDButton.h"
#include "player/Manipulatable.h"
#include "player/WeaponImageHelper.h"
#include "player/WeaponOnOffController.h"
#include "player/WeaponTakeOffController.h"
#include "screens/DuzeHUDSpawner.h"
#include "screens/RadialHUD.h"
#include "tests/player/WeaponsFixture.h"
#include "world/Sounds.h"

namespace game {
namespace {

const eng::Sprite kIdleIcon{"HUD/weapon"};
const eng::Sprite kReleaseIcon{"HUD/release"};

// The HUD around the ship: the weapon button with its icon, label and touch area, the radial
// menu's spawner, the grab button, the shoot stick, and a ship carrying the laser.
class WeaponButtonTest : public testing::WeaponsFixture {
 protected:
  void SetUp() override {
    WeaponsFixture::SetUp();
    Resource("Localization/Locales", R"([{"code":"en","name":"English"}])");
    Resource("Localization/default_en", R"({"weapon": "Weapon", "grab": "Grab"})");
    auto stickObject = world.Spawn("ShootStick").Rect().Tag("ShootJoystick");
    stick = stickObject.Add<eng::DynamicJoystick>();
    Ship({}, false);
    ship->_dynamicShootJoystick = stick;
    laserBolt = world.Spawn("LaserBolt").Active(false);
    Weapon laser;
    laser.id = Weapons::Laser;
    laser.bullet = laserBolt;
    // The laser is drawn from this list, so its first entry decides which bolt is used.
    ship->WeaponList = {laser};

    auto button = world.Spawn("WeaponButton").Rect().Tag("WeaponButton");
    onOff = button.Add<WeaponOnOffController>();
    auto icon = button.Child("Icon");
    icon->AddComponent<eng::Image>();
    auto label = button.Child("Label");
    onOff->buttonText = label->AddComponent<eng::Text>();
    onOff->weaponImage = icon;
    onOff->weaponImg = kIdleIcon;
    onOff->releaseWeaponImg = kReleaseIcon;
    onOff->ShootButton = button.Child("Shoot");
    onOff->BeamButton = button.Child("Beam");
    onOff->TutorialArrowDown = button.Child("Arrow");
    // Creating this component also resets the current weapon, so the tests begin with empty hands.
    controller = button.Add<WeaponController>();
    spawner = button.Add<DuzeHUDSpawner>();
    auto area = button.Child("TouchArea");
    helper = area->AddComponent<WeaponImageHelper>();
    helper->_weaponController = controller;
    helper->_weaponOnOffButton = button;

    // The grab button stays inactive throughout, so its label and icon must be updated without
    // relying on its being visible.
    auto grabButton = world.Spawn("GrabButton").Rect().Tag("GrabButton").Active(false);  // hidden
    grabReleaser = grabButton.Add<GrabReleaseController>();
    grabReleaser->buttonText = grabButton.Child("Label")->AddComponent<eng::Text>();
    grabReleaser->grabImage = grabButton.Child("GrabIcon");
    world.Frame();  // the touch area starts
  }

  void Down() {
    eng::PointerEventData e;
    helper->OnPointerDown(e);
  }
  void Up() {
    eng::PointerEventData e;
    helper->OnPointerUp(e);
  }
  [[nodiscard]] const eng::Sprite& Icon() { return onOff->weaponImage->GetComponent<eng::Image>()->sprite(); }
  [[nodiscard]] std::string Label() { return onOff->buttonText->text(); }
  // The ring starts disabled and in a colour other than white, so that both effects of a highlight
  // can be seen: it is switched on and turned white.
  eng::Ref<HUDButton> RadialButton(Weapons id, eng::Ref<eng::SceneObject> bullet = {}) {
    auto b = world.Spawn("RadialButton").Rect();
    auto ring = b.Child("Ring").Rect();
    auto button = b.Add<HUDButton>();
    button->id = id;
    button->bullet = std::move(bullet);
    button->circle = ring->AddComponent<eng::Image>();
    button->circle->SetEnabled(false);
    button->circle->SetColor({0.2f, 0.3f, 0.4f, 1.f});
    return button;
  }
  static void Enter(const eng::Ref<HUDButton>& b) {
    eng::PointerEventData e;
    b->OnPointerEnter(e);
  }

  eng::Ref<eng::DynamicJoystick> stick;
  eng::Ref<eng::SceneObject> laserBolt;
  eng::Ref<WeaponOnOffController> onOff;
  eng::Ref<WeaponController> controller;
  eng::Ref<DuzeHUDSpawner> spawner;
  eng::Ref<WeaponImageHelper> helper;
  eng::Ref<GrabReleaseController> grabReleaser;
};

// 250 ms is the longest press that still counts as a tap, and the toggle waits for the release.
// The second tap takes no time at all and puts the laser away again, with its bolt, icon and
// label.
TEST_F(WeaponButtonTest, ATapOf250MsTogglesTheLaserOnRelease) {
  Down();
  AdvanceClockMs(250);
  world.Frame();
  EXPECT_EQ(WeaponController::currentWeapon, Weapons::UnEquipped);  // still a tap
  Up();
  world.Frame();
  EXPECT_EQ(WeaponController::currentWeapon, Weapons::Laser);
  EXPECT_EQ(WeaponController::currentBullet, laserBolt);
  EXPECT_TRUE(ship->inShootingState);
  EXPECT_TRUE(ship->isBusy);
  EXPECT_FALSE(spawner->isOpened);
  EXPECT_EQ(Icon().path, kReleaseIcon.path);
  EXPECT_EQ(Label(), "");

  Down();
  Up();
  world.Frame();
  EXPECT_EQ(WeaponController::currentWeapon, Weapons::UnEquipped);
  EXPECT_FALSE(WeaponController::currentBullet);  // holstered
  EXPECT_EQ(Icon().path, kIdleIcon.path);
  EXPECT_EQ(Label(), "Weapon");
}

// One millisecond more makes it a long press, recognised before the finger lifts. The release then
// closes the menu without toggling and returns the stopwatch to 0, so that the next press is
// measured from its own start.
TEST_F(WeaponButtonTest, APressOf251MsOpensTheMenuAndNeverToggles) {
  Down();
  AdvanceClockMs(251);
  world.Frame();
  EXPECT_TRUE(spawner->isOpened);  // while the finger is still down
  EXPECT_TRUE(helper->isLongTouch);
  AdvanceClockMs(1000);
  world.Frames(2);
  Up();
  world.Frames(2);
  EXPECT_FALSE(spawner->isOpened);
  EXPECT_FALSE(helper->isLongTouch);
  EXPECT_FALSE(helper->inProgress);
  EXPECT_EQ(WeaponController::currentWeapon, Weapons::UnEquipped);
  EXPECT_EQ(Label(), "Weapon");
  EXPECT_EQ(helper->stopwatch().ElapsedMilliseconds(), 0);
}

TEST_F(WeaponButtonTest, ReleasingWithoutARadialButtonReappliesTheWeaponChosenBefore) {
  WeaponController::PullLaserGun();
  world.RunFor(1.0);
  Down();
  // Long enough to open the menu, so the release takes the menu's path and not the tap's, which
  // would have put the laser away.
  AdvanceClockMs(300);
  world.Frame();
  Up();
  world.RunFor(1.0);
  EXPECT_EQ(WeaponController::currentWeapon, Weapons::Laser);
  // The applied choice is recorded here as well, apart from WeaponController's own field.
  EXPECT_EQ(GameControl::SelectedWeapon, Weapons::Laser);
  EXPECT_TRUE(ship->inShootingState);
}

TEST_F(WeaponButtonTest, PassingOverTheCancelButtonSelectsUnequippedWithoutHighlighting) {
  WeaponController::PullLaserGun();
  auto menu = world.Spawn("RadialHUD").Add<RadialHUD>();
  auto cancel = RadialButton(Weapons::UnEquipped);
  // The button reports itself to this menu as the selected one when the finger enters.
  cancel->myHUD = menu;
  Down();
  AdvanceClockMs(300);
  world.Frame();
  // Entering changes the current weapon at once, while the finger is still down. The ship's state
  // is read only after the release has been given a second to take effect.
  Enter(cancel);
  EXPECT_EQ(menu->selected, cancel);
  EXPECT_EQ(WeaponController::currentWeapon, Weapons::UnEquipped);
  EXPECT_FALSE(cancel->circle->enabled());
  Up();
  world.RunFor(1.0);
  EXPECT_FALSE(ship->inShootingState);
  EXPECT_EQ(GameControl::SelectedWeapon, Weapons::UnEquipped);
}

// Entering copies the button's weapon, bolt and outline material into WeaponController's static
// fields. The ring's old colour is kept in defaulColor before the ring turns white. Leaving only
// switches the ring off, so a release outside the buttons still uses the last one passed over.
TEST_F(WeaponButtonTest, ARadialButtonSelectsAndHighlightsItsWeapon) {
  auto material = world->CreateDataAsset<eng::Material>();
  eng::Ref<eng::SceneObject> gravityBolt = world.Spawn("GravityBolt").Active(false);
  auto b = RadialButton(Weapons::Gravity, gravityBolt);
  b->outlineEffect = material;
  Enter(b);
  EXPECT_EQ(WeaponController::currentWeapon, Weapons::Gravity);
  EXPECT_EQ(WeaponController::currentBullet, gravityBolt);
  EXPECT_EQ(WeaponController::outlineEffect, material);
  EXPECT_TRUE(b->circle->enabled());
  EXPECT_EQ(b->circle->color(), eng::Color(1.f, 1.f, 1.f, 1.f));
  EXPECT_EQ(b->defaulColor, eng::Color(0.2f, 0.3f, 0.4f, 1.f));
  eng::PointerEventData e;
  b->OnPointerExit(e);
  EXPECT_FALSE(b->circle->enabled());
  EXPECT_EQ(WeaponController::currentWeapon, Weapons::Gravity);  // the selection stays
}

TEST_F(WeaponButtonTest, TheShootStickShowsOnlyInJoystickMode) {
  for (auto [mode, shown] : {std::pair{0, true}, std::pair{1, false}, std::pair{2, false}}) {
    ShootControl(mode);
    // Each round starts with an empty hand, so that the pull is a draw every time and not a toggle
    // away from the laser.
    WeaponController::currentWeapon = Weapons::UnEquipped;
    WeaponController::PullLaserGun();
    EXPECT_EQ(stick->sceneObject()->activeSelf(), shown) << mode;
    EXPECT_FALSE(onOff->TutorialArrowDown->activeSelf()) << mode;
    EXPECT_FALSE(onOff->ShootButton->activeSelf()) << mode;
  }
}

// WeaponOnOff applies whatever currentWeapon holds, so the test sets that field first. With a beam
// the grab button loses its icon and text, and with empty hands both return, the text coming from
// the localization table. The loop goes from one beam to the other without putting the first away,
// so the switch must leave the same state.
TEST_F(WeaponButtonTest, BeamWeaponsAndHolsteringSetTheButtonsAndTheReadyIndicators) {
  auto crate = world.Spawn("Crate").Add<Manipulatable>();
  crate->GravityReadyIndicator = world.Spawn("Ready").Active(false);
  auto hidden = world.Spawn("HiddenCrate").Active(false).Add<Manipulatable>();
  hidden->GravityReadyIndicator = world.Spawn("HiddenReady").Active(false);
  for (Weapons beam : {Weapons::Gravity, Weapons::Smaller}) {
    WeaponController::currentWeapon = beam;
    WeaponController::WeaponOnOff();
    EXPECT_TRUE(ship->isUsingBeam);
    EXPECT_TRUE(ship->inShootingState);
    EXPECT_FALSE(stick->sceneObject()->activeSelf());
    EXPECT_EQ(Icon().path, kReleaseIcon.path);
    EXPECT_EQ(Label(), "");
    EXPECT_FALSE(grabReleaser->grabImage->activeSelf());
    EXPECT_EQ(grabReleaser->buttonText->text(), "");
    EXPECT_TRUE(crate->GravityReadyIndicator->activeSelf());
    EXPECT_FALSE(hidden->GravityReadyIndicator->activeSelf());  // only active objects
  }
  WeaponController::currentWeapon = Weapons::UnEquipped;
  WeaponController::WeaponOnOff();
  EXPECT_TRUE(grabReleaser->grabImage->activeSelf());
  EXPECT_EQ(grabReleaser->buttonText->text(), "Grab");
  EXPECT_FALSE(crate->GravityReadyIndicator->activeSelf());
}

TEST_F(WeaponButtonTest, TheSpiderDroneGunDrawsItsOwnBolt) {
  eng::Ref<eng::SceneObject> droneBolt = world.Spawn("DroneBolt").Active(false);
  ship->WeaponList[0].alternateBullet = droneBolt;
  // This flag alone chooses between the entry's two bolts; the weapon's id stays Laser.
  ship->WeaponList[0].isUsingAlternateVersion = true;
  WeaponController::PullLaserGun();
  EXPECT_EQ(WeaponController::currentBullet, droneBolt);
}

// With no entry to draw, the pull must end before it changes the weapon or the ship's state or
// plays a sound.
TEST_F(WeaponButtonTest, AnEmptyWeaponListDoesNothing) {
  ship->WeaponList.clear();
  eng::AudioManager::Current().ClearCalls();
  WeaponController::PullLaserGun();
  EXPECT_EQ(WeaponController::currentWeapon, Weapons::UnEquipped);
  EXPECT_FALSE(ship->inShootingState);
  EXPECT_TRUE(eng::AudioManager::Current().calls().empty());
}

TEST_F(WeaponButtonTest, ToggleSoundsAndTheButtonsResetTheCurrentWeapon) {
  eng::AudioManager::Current().ClearCalls();
  WeaponController::PullLaserGun();
  const auto& calls = eng::AudioManager::Current().calls();
  ASSERT_EQ(calls.size(), 2u);  // the toggle, then the change
  EXPECT_EQ(calls[0].number, ToClip(Sounds::duze_change_weapon));
  EXPECT_EQ(calls[1].number, ToClip(Sounds::duze_change_weapon));
  EXPECT_EQ(WeaponController::currentWeapon, Weapons::Laser);
  // The current weapon is shared by all the buttons, so a new one on another object takes the
  // laser out of hand as well.
  world.Spawn("OtherButton").Add<WeaponController>();
  EXPECT_EQ(WeaponController::currentWeapon, Weapons::UnEquipped);
}

// A second SpawnMenu keeps the instance already open, and a second HideMenu finds nothing left to
// close. The new menu hangs under the spawner at a fixed local offset.
TEST_F(WeaponButtonTest, TheMenuOpensOnceAndClosesOnce) {
  auto menuTemplate = world.Spawn("RadialHUDTemplate").Active(false).Add<RadialHUD>();
  spawner->hudTemplate = menuTemplate;
  spawner->SpawnMenu();
  auto menu = spawner->instantiatedRadialHUD;
  spawner->SpawnMenu();
  EXPECT_EQ(spawner->instantiatedRadialHUD, menu);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->transform()->parent(), spawner->transform());
  EXPECT_EQ(menu->transform()->localPosition(), eng::Vector3(50.f, 90.f, 0.f));
  EXPECT_EQ(DuzeHUDSpawner::instance, spawner);
  // Slows time first, so that the check below proves that closing the menu puts the scale back to
  // 1.
  eng::Time::SetTimeScale(0.5f);
  spawner->HideMenu();
  spawner->HideMenu();
  world.Frame();
  // The reference reads as empty once the menu object has been destroyed.
  EXPECT_FALSE(menu);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_EQ(Icon().path, kIdleIcon.path);
  EXPECT_EQ(Label(), "Weapon");
}

// The scale grows by 8 per second: 0.0625 s gives 0.5 and another 0.0625 s gives exactly 1. It
// starts from zero during the call, so the button is never seen at full size first.
TEST_F(WeaponButtonTest, TheRadialButtonGrowsInWithinAnEighthOfASecond) {
  auto b = RadialButton(Weapons::Laser);
  b->Anim();
  EXPECT_EQ(b->transform()->localScale(), eng::Vector3::zero);
  world.Frame(0.0625f);
  EXPECT_FLOAT_EQ(b->transform()->localScale().x, 0.5f);
  world.Frame(0.0625f);
  EXPECT_EQ(b->transform()->localScale(), eng::Vector3::one);
}

TEST_F(WeaponButtonTest, TheTakeOffStateClearsAutomaticAim) {
  animator->AddStateBehaviour("Shooting Layer.weapon_take_off_generic",
                              ship->sceneObject()->AddComponent<WeaponTakeOffController>());
  ship->allowAutoShoot = true;
  // The behaviour hangs on the animation state, so the flag is cleared by entering that state,
  // with no call from the weapon code.
  animator->Play("Shooting Layer.weapon_take_off_generic", 2);
  world.Frame();
  EXPECT_FALSE(ship->allowAutoShoot);
}

// The roll depends on how many lines the weapon has: two lines give each an offset of 2 × 0.01 =
// 0.02, and one line gives 0.01. The lines run from the effect's position to the point given, and
// drawing switches them on.
TEST_F(WeaponButtonTest, DrawingABeamRollsEachLineByAHundredthPerLine) {
  auto shared = world->CreateDataAsset<eng::Material>();
  auto effect = world.Spawn("Muzzle", {1.f, 2.f, 0.f});
  auto l1 = world.Spawn("Beam1").Add<eng::LineRenderer>();
  auto l2 = world.Spawn("Beam2").Add<eng::LineRenderer>();
  for (eng::LineRenderer* l : {l1.operator->(), l2.operator->()}) {
    l->sharedMaterials = {shared};
    l->SetEnabled(false);
  }
  Weapon both;
  both.effect = effect;
  both.beam1 = l1;
  both.beam2 = l2;
  both.DrawBeam({5.f, 2.f, 0.f});
  for (eng::LineRenderer* l : {l1.operator->(), l2.operator->()}) {
    EXPECT_TRUE(l->enabled());
    EXPECT_EQ(l->GetPosition(0), eng::Vector3(1.f, 2.f, 0.f));
    EXPECT_EQ(l->GetPosition(1), eng::Vector3(5.f, 2.f, 0.f));
    EXPECT_FLOAT_EQ(l->material()->mainTextureOffset.x, 0.02f);
    EXPECT_EQ(l->sortingOrder, -1);
  }
  Weapon one;
  one.effect = effect;
  one.beam1 = world.Spawn("Beam3").Add<eng::LineRenderer>();
  // The same shared material again: an offset of 0.01 here shows that the earlier draw rolled the
  // lines' own materials and left the asset alone.
  one.beam1->sharedMaterials = {shared};
  // The second beam is unset, and drawing has to manage with the first alone.
  one.DrawBeam({0.f, 0.f, 0.f});
  EXPECT_FLOAT_EQ(one.beam1->material()->mainTextureOffset.x, 0.01f);
  both.ClearBeam();
  EXPECT_FALSE(l1->enabled());
  EXPECT_FALSE(l2->enabled());
}

// Both labels are read after both calls, so the test also shows that setting one leaves the other
// as it was.
TEST_F(WeaponButtonTest, TheLabelsAreSetByTheirOwners) {
  onOff->SetButtonText("finish");
  grabReleaser->SetButtonText("release");
  EXPECT_EQ(Label(), "finish");
  EXPECT_EQ(grabReleaser->buttonText->text(), "release");
}

}  // namespace
}  // namespace game
