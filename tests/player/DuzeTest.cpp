// The ship's creation, the frame steps it owns and its uncalled operations.
#include <gtest/gtest.h>

#include "creatures/FieldOfView.h"
#include "engine/audio/AudioManager.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"
#include "engine/ui/Joystick.h"
#include "game/GameControl.h"
#include "game/GameHandler.h"
#include "player/Duze.h"
#include "player/PlayerTypes.h"
#include "tests/game/GameFixture.h"
#include "world/FoVController.h"
#include "world/Sounds.h"

namespace game {
namespace {

// Gives the tests a ship whose maxima come from the settings resource, 80 for health and 60 for
// stamina, so a reset to these values shows that the resource was read.
class DuzeShip : public testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The types and the settings have to be in place before Ship() activates the object, because
    // creation reads them.
    RegisterPlayerTypes();
    Resource("Settings/Variables",
             R"([{"CommonKey":"duze_max_health","Value":80},{"CommonKey":"duze_max_stamina","Value":60}])");
  }
  // A ship with a laser entry (model and alternate model) and a beam line.
  Duze& Ship() {
    // Made inactive, so the template's fields are in place when it is created.
    auto o = world.Spawn("Duze").Tag("DUZE").Active(false);
    o.Add<eng::Rigidbody2D>(eng::Rigidbody2D::Def{.gravityScale = 0.f});
    auto laser = o.Child("Laser");
    auto alternate = o.Child("LaserAlt").Active(false);
    auto beam = o.Child("Beam").Add<eng::LineRenderer>();
    eng::Ref<Duze> duze = o.Add<Duze>().component();
    Weapon w;
    w.id = Weapons::Laser;
    w.weapon = laser.ref();
    w.alternate = alternate.ref();
    // Filled in before the activation below, since creation goes through this list to pick the
    // laser's model.
    duze->WeaponList = {w};
    duze->Beam = beam.component();
    // Creation runs here, so whatever a test wants the ship to find has to exist before Ship() is
    // called.
    o.ref()->SetActive(true);
    return *duze;
  }
};

// The manager, camera, sticks and ability are set up first, and the ship must pick them up by
// itself. The shoot stick is found and then hidden.
TEST_F(DuzeShip, CreationResetsTheStaticsAndFindsWhatTheLevelHolds) {
  auto manager = world.Spawn("GameHandler").Add<GameHandler>();
  auto camera = world.Spawn("Camera");
  auto fov = camera.Add<FoVController>();
  manager->MainCamera = camera.ref();
  auto stick = world.Spawn("Stick").Rect().Tag("Joystick").Add<eng::FixedJoystick>();
  auto shootStick = world.Spawn("ShootStick").Rect().Tag("ShootJoystick").Add<eng::DynamicJoystick>();
  DuzeDataController::GiveAbility(AbilityTypes::SpiderDroneGun);
  // Leftovers as from an earlier level. Statics outlive a ship, so creation has to overwrite them.
  Duze::overheat = 50.f;
  Duze::mineralVal = 7;
  Duze::health = 3.f;
  Duze& duze = Ship();
  EXPECT_FALSE(eng::Physics2D::queriesStartInColliders());
  EXPECT_FLOAT_EQ(Duze::health, 80.f);
  EXPECT_FLOAT_EQ(Duze::cubeState, 80.f);
  EXPECT_FLOAT_EQ(Duze::stamina, 60.f);
  EXPECT_EQ(Duze::overheat, 0.f);
  EXPECT_EQ(Duze::mineralVal, 0);
  EXPECT_EQ(duze.MaxGas, 10.f);
  EXPECT_EQ(duze.CurrentIntegrity, 10.f);
  EXPECT_FLOAT_EQ(duze.playerBody->drag(), 1.f);
  EXPECT_EQ(duze._fixedJoystick, stick.component());
  EXPECT_EQ(duze._dynamicShootJoystick, shootStick.component());
  EXPECT_FALSE(shootStick.ref()->activeSelf());
  EXPECT_EQ(duze.gameHandlerGo, manager.component());
  EXPECT_EQ(duze.foVController, fov.component());
  EXPECT_TRUE(duze.WeaponList[0].isUsingAlternateVersion);
  EXPECT_TRUE(duze.WeaponList[0].alternate->activeSelf());
  // A random value, so the test can check its range and nothing more.
  EXPECT_GE(duze.rnd, 1);
  EXPECT_LE(duze.rnd, 99);
  bool engineLoop = false;
  for (const eng::AudioCall& call : eng::AudioManager::Current().calls())
    engineLoop = engineLoop || (call.kind == eng::AudioCall::Kind::PlaySoundLoop &&
                                call.number == static_cast<int32_t>(Sounds::duze_engine));
  EXPECT_TRUE(engineLoop);
  EXPECT_EQ(Duze::Instance(), eng::Ref<Duze>(&duze));
}

TEST_F(DuzeShip, WithoutTheAbilityTheLaserKeepsItsOwnModel) {
  Duze& duze = Ship();
  // No ability was given, so the alternate model stays off. There is no manager either, and
  // creation has to get by with an empty reference.
  EXPECT_FALSE(duze.WeaponList[0].isUsingAlternateVersion);
  EXPECT_FALSE(duze.WeaponList[0].alternate->activeSelf());
  EXPECT_FALSE(duze.gameHandlerGo);
}

// The frame step sets the radius anew from the boss flag: 3 normally, 8 in a fight.
TEST_F(DuzeShip, TheViewConeReachesFurtherInABossFight) {
  Duze& duze = Ship();
  auto cone = world.Spawn("Cone");
  auto fov = cone.Add<FieldOfView>();
  duze.FieldOfViewGo = cone.ref();
  world.Frame();
  EXPECT_FLOAT_EQ(fov->viewRadius, 3.f);
  duze.isInBossFight = true;
  world.Frame();
  EXPECT_FLOAT_EQ(fov->viewRadius, 8.f);
  cone.ref()->SetActive(false);
  // The flag alone would bring the radius back to 3, so the 8 that stays shows that the step skips
  // an inactive cone.
  duze.isInBossFight = false;
  world.Frame();
  EXPECT_FLOAT_EQ(fov->viewRadius, 8.f);  // an inactive cone is left alone
}

TEST_F(DuzeShip, UncalledOperations) {
  Duze& duze = Ship();
  duze.transform()->SetPosition({1.f, 2.f, 0.f});
  // The beam runs from the ship's position to the given point. Clearing it moves both ends to the
  // origin.
  duze.DrawBeam({4.f, 5.f, 0.f});
  const auto line = duze.Beam.As<eng::LineRenderer>();
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(0), eng::Vector3(1.f, 2.f, 0.f));
  EXPECT_EQ(line->GetPosition(1), eng::Vector3(4.f, 5.f, 0.f));
  duze.ClearBeam();
  EXPECT_EQ(line->GetPosition(0), eng::Vector3{});
  EXPECT_EQ(line->GetPosition(1), eng::Vector3{});

  // x and y are measured from 0.5 and z from 0, with the sign turned: 0.5 - 0.2 = 0.3, 0.5 - 0.9 =
  // -0.4, 0 - 3 = -3.
  duze.Move({0.2f, 0.9f, 3.f});
  EXPECT_FLOAT_EQ(Duze::CurrentNormalizedForce.x, 0.3f);
  EXPECT_FLOAT_EQ(Duze::CurrentNormalizedForce.y, -0.4f);
  EXPECT_FLOAT_EQ(Duze::CurrentNormalizedForce.z, -3.f);
  duze.GasPower = {2.f, 3.f, 1.f};
  // The force is scaled per axis by GasPower: -0.4 * 3 = -1.2.
  EXPECT_FLOAT_EQ(duze.CurrentForce().y, -1.2f);
  duze.SetPosition({9.f, 1.f, 0.f});
  EXPECT_EQ(duze.GetPosition(), eng::Vector3(9.f, 1.f, 0.f));
  EXPECT_EQ(duze.GetTrunkPosition(), eng::Vector3{});  // no trunk

  // A handle, not the builder: the builder's object pointer dangles once the ore is destroyed.
  const eng::Ref<eng::SceneObject> ore = world.Spawn("Ore").Scale({1.f, 1.f, 1.f}).ref();
  Duze::connectedObject = ore;
  auto effect = world.Spawn("Effect").Add<eng::ParticleSystem>();
  duze.ConsumEffect = effect.component();
  // Far above the ship's maximum of 10. The check at the end asks that gas was used, not how much.
  duze.CurrentGas = 100.f;
  duze.ConsumeObject(ore->transform());
  // Consuming goes on over many frames. The 60 bursts counted after 70 frames show that it ended
  // by itself, with the ore destroyed and the connection empty.
  world.Frames(70);
  EXPECT_FALSE(ore);
  EXPECT_FALSE(Duze::connectedObject);
  EXPECT_EQ(effect->burstCount(), 60);
  EXPECT_LT(duze.CurrentGas, 100.f);

  // Comes last because it switches the ship's object off. It also turns off the static
  // ControlEnabled, which is not tied to this ship.
  duze.BecameInvisible();
  EXPECT_FALSE(duze.sceneObject()->activeSelf());
  EXPECT_FALSE(GameControl::ControlEnabled);
}

}  // namespace
}  // namespace game
