#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "tests/screens/HudFixture.h"
#include "world/IVibrationEngine.h"

namespace {

using game::IngameShopButtonController;

// Counts what reaches the device.
class CountingVibration final : public game::IVibrationEngine {
 public:
  explicit CountingVibration(int* cancels) : cancels_(cancels) {}
  void Initialize() override {}
  void Vibrate(const std::vector<int64_t>&, const std::vector<int32_t>&, int32_t) override {}
  void Vibrate(int64_t, int32_t) override {}
  void Cancel() override { ++*cancels_; }

 private:
  int* cancels_;
};

class IngameShopButtonTest : public game::testing::HudTest {
 protected:
  IngameShopButtonController& Button() {
    return *hudObject->GetComponentInChildren<IngameShopButtonController>();
  }
  float Alpha() { return Button().Image->color().a; }
  // Half a second of scaled time in frames of 0.125 s.
  void HalfASecond() { world.Frames(4, 0.125f); }
  void ShipAt(float x) {
    ship->transform()->SetPosition({x, 0.f, 0.f});
    world.Frame(0.125f);
  }
};

TEST_F(IngameShopButtonTest, WithoutTheLevelManagerOrTheShopTutorialTheButtonIsOffForGood) {
  Ship();
  Hud();
  world.Frame();
  EXPECT_FALSE(Button().enabled());
  eng::Object::DestroyImmediate(hudObject);

  game::DuzeDataController::SetCompleteShopTutorial(false);
  LevelManager();
  Hud();
  world.Frame();
  EXPECT_FALSE(Button().enabled());
  EXPECT_FALSE(Button().isAvailable);
}

TEST_F(IngameShopButtonTest, ItWaitsForTheShipToPassTheFirstMothershipThenFadesInAndOut) {
  LevelManager(game::GameHandler::LevelType::Regular, -10.f, 90.f);
  Ship(-12.f);
  Hud();
  world.Frame();
  ShipAt(-10.f);  // not past the mothership yet
  HalfASecond();
  EXPECT_EQ(Button().duzeStartPos, 0.f);
  EXPECT_EQ(Alpha(), 0.f);

  ShipAt(-9.8f);  // the start is recorded; within 0.5 of it the button fades in
  EXPECT_FLOAT_EQ(Button().duzeStartPos, -9.8f);
  EXPECT_TRUE(Button().isVisible);
  HalfASecond();
  EXPECT_EQ(Alpha(), 1.f);
  ShipAt(-9.3f);  // 0.5 past: still in
  HalfASecond();
  EXPECT_EQ(Alpha(), 1.f);
  ShipAt(-9.0f);  // past 0.5: out over 0.5 s of scaled time
  EXPECT_FALSE(Button().isVisible);
  EXPECT_GT(Alpha(), 0.f);
  HalfASecond();
  EXPECT_EQ(Alpha(), 0.f);
  ShipAt(-9.6f);  // back within 0.5: in again, from where it was
  HalfASecond();
  EXPECT_EQ(Alpha(), 1.f);
}

TEST_F(IngameShopButtonTest, TheFadeHoldsWhileTheGameIsPaused) {
  LevelManager();
  Ship(-12.f);
  Hud();
  world.Frame();
  ShipAt(-9.9f);
  const float started = Alpha();
  eng::Time::SetTimeScale(0.f);
  world.Frames(10, 0.125f);
  EXPECT_EQ(Alpha(), started);
  eng::Time::SetTimeScale(1.f);
  HalfASecond();
  EXPECT_EQ(Alpha(), 1.f);
}

TEST_F(IngameShopButtonTest, MoreThanThreeUnitsPastItsStartTheButtonIsOffForGoodEvenWhenTheShipFliesBack) {
  LevelManager();
  Ship(-12.f);
  Hud();
  world.Frame();
  ShipAt(-9.9f);
  HalfASecond();
  ShipAt(-8.f);  // fading out
  world.Frame(0.125f);
  const float alpha = Alpha();
  ASSERT_GT(alpha, 0.f);
  ShipAt(-6.8f);  // 3.1 past the start
  EXPECT_FALSE(Button().enabled());
  ShipAt(-9.8f);  // flying back does not bring it back
  HalfASecond();
  EXPECT_FALSE(Button().enabled());
  EXPECT_FALSE(Button().isVisible);
  EXPECT_LT(Alpha(), alpha);  // the fade that ran goes on to its end
}

TEST_F(IngameShopButtonTest, ItWaitsWhileTheConsumableButtonsAreHidden) {
  game::GameHandler& manager = LevelManager();
  Ship(-12.f);
  Hud();
  manager.EnergyButtonHe->hide(true);
  world.Frame();
  ShipAt(-9.9f);
  HalfASecond();
  EXPECT_EQ(Button().duzeStartPos, 0.f);
  EXPECT_EQ(Alpha(), 0.f);
}

TEST_F(IngameShopButtonTest, TheButtonFollowsTheMothershipsShopPoint) {
  LevelManager();
  // A camera at the origin showing 10 m of height on a 1920 x 1080 screen.
  world->platform().screen().SetSize(1920, 1080);
  auto camera = world.Spawn("Main Camera", {0.f, 0.f, -10.f}).Tag("MainCamera").Add<eng::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5.f;
  auto point = world.Spawn("ShopPoint", {2.f, 1.f, 0.f});
  gameHandler->firstMothership->AddComponent<game::MothershipController>()->ShopButtonWorldPosition =
      point->transform();
  Ship(-12.f);
  Hud();
  world.Frame();
  ShipAt(-9.9f);
  // (2, 1) is (1176, 648) on the screen: 216 and 108 pixels from the overlay canvas's centre.
  const eng::Vector3 at = Button().transform()->localPosition();
  EXPECT_NEAR(at.x, 216.f, 1e-3f);
  EXPECT_NEAR(at.y, 108.f, 1e-3f);
  EXPECT_EQ(at.z, 0.f);
  point->transform()->SetPosition({-2.f, -1.f, 0.f});
  world.Frame(0.125f);
  EXPECT_NEAR(Button().transform()->localPosition().x, -216.f, 1e-3f);
}

TEST_F(IngameShopButtonTest, TheShopButtonPausesAndOpensTheHangarOnItsShopTab) {
  int cancels = 0;
  game::VibrationManager::engine = std::make_unique<CountingVibration>(&cancels);
  game::VibrationManager::isEnabled = true;
  game::GameHandler& manager = LevelManager();
  game::Duze& duze = Ship();
  Hud();
  world.Frame();
  duze.ShieldEffect->SetActive(true);
  const int before = cancels;  // the ship's own set-up may cancel too
  PressButton("ShopButton");
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  EXPECT_TRUE(eng::AudioListener::pause());
  EXPECT_EQ(cancels, before + 1);
  EXPECT_TRUE(duze.isOnPauseScreen);
  EXPECT_FALSE(manager.PauseGUI->activeSelf());
  ASSERT_TRUE(manager.UpgradeGUI->activeSelf());
  const auto hangar = manager.UpgradeGUI->GetComponent<game::UpgradeGUI>();
  EXPECT_EQ(hangar->defaultTabType, game::UpgradeGUI::UpgradeTabType::Shop);
  EXPECT_TRUE(hangar->isFromPause);
  EXPECT_EQ(hangar->setupEndPanelCalls, (std::vector<game::UpgradeGUI::SetupEndPanelCall>{{true, false}}));
  // Without the shield nothing is cancelled.
  duze.ShieldEffect->SetActive(false);
  PressButton("ShopButton");
  EXPECT_EQ(cancels, before + 1);
}

TEST_F(IngameShopButtonTest, ARunningFadeEndsWithTheButton) {
  LevelManager();
  Ship(-12.f);
  Hud();
  world.Frame();
  ShipAt(-9.9f);
  ASSERT_TRUE(Button().cts);
  eng::Object::Destroy(hudObject);
  world.Frames(8, 0.125f);  // the job's next steps reach nothing
  EXPECT_FALSE(hudObject);
}

}  // namespace
