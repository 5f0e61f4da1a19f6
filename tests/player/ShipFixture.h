#pragma once
// A level in miniature for the ship's life and contacts: a ship with its shield, bubble, damage
// particles, cube form and claw; optionally a level manager (kept idle) with its HUD buttons,
// pause panel and camera. The tuning table is the test's own, the tutorial is complete, and
// the first 0.6 s have passed, so the first hit is not inside the rate limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Contacts2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"
#include "game/DuzeDataController.h"
#include "game/GameHandler.h"
#include "player/BubbleController.h"
#include "player/Duze.h"
#include "player/EntityTransformController.h"
#include "player/GrabController.h"
#include "screens/ConsumableButtonController.h"
#include "screens/PauseGUIController.h"
#include "tests/game/GameFixture.h"
#include "world/CameraFollow.h"
#include "world/MiningZone.h"
#include "world/Sounds.h"
#include "world/VibrationManager.h"

namespace game::testing {

// The vibration calls that reach the device, as text: "once 200 60", "pattern 0,20000 40,0 0",
// "cancel".
class RecordingVibration final : public IVibrationEngine {
 public:
  explicit RecordingVibration(std::vector<std::string>& calls) : calls_(calls) {}
  void Initialize() override {}
  void Vibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitudes,
               int32_t repeat) override {
    std::string line = "pattern";
    for (size_t i = 0; i < pattern.size(); ++i) line += (i ? "," : " ") + std::to_string(pattern[i]);
    for (size_t i = 0; i < amplitudes.size(); ++i) line += (i ? "," : " ") + std::to_string(amplitudes[i]);
    calls_.push_back(line + " " + std::to_string(repeat));
  }
  void Vibrate(int64_t milliseconds, int32_t amplitude) override {
    calls_.push_back("once " + std::to_string(milliseconds) + " " + std::to_string(amplitude));
  }
  void Cancel() override { calls_.push_back("cancel"); }

 private:
  std::vector<std::string>& calls_;
};

// The tuning values these tests rely on.
inline constexpr std::string_view kShipVariables = R"([
  {"CommonKey": "duze_max_health", "Value": 100},
  {"CommonKey": "duze_max_stamina", "Value": 100},
  {"CommonKey": "duze_health_cost", "Value": 2},
  {"CommonKey": "duze_stamina_cost", "Value": 1},
  {"CommonKey": "duze_shield_time", "Value": 10},
  {"CommonKey": "duze_backpack_max", "Value": 3},
  {"CommonKey": "enemy_contact_damage", "Value": 5},
  {"CommonKey": "bounce_force", "Value": 6},
  {"CommonKey": "drop_time_limit_minutes", "Value": 30}
])";

// The layers the ship's contacts name, on numbers of their own unless the project has them.
inline int ShipLayer(std::string_view name) {
  static const std::vector<std::string> names{"RestrictedArea", "Mineral",      "Energy", "Shield",
                                              "Repair",         "SciencePoint", "Bullet"};
  int layer = eng::LayerMask::NameToLayer(name);
  if (layer >= 0) return layer;
  for (int n = 31; n >= 16; --n) {
    if (eng::LayerMask::LayerToName(n).empty()) {
      eng::LayerMask::SetLayerName(n, std::string(name));
      return n;
    }
  }
  return 0;
}

class ShipFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ResetShipStatics();
    Resource("Settings/Variables", kShipVariables);
    DuzeDataController::SetCompleteTutorial(true);
  }
  void TearDown() override {
    ResetShipStatics();
    GameFixture::TearDown();
  }
  static void ResetShipStatics() {
    Duze::ResetForTests();
    VibrationManager::ResetForTests();
    MiningZone::ResetForTests();
  }

  // The level manager first (the ship finds it at creation), then the ship; 0.6 s pass.
  void Build(bool withLevelManager = true) {
    if (withLevelManager) BuildLevelManager();
    auto ship = world.Spawn("Duze").Tag("DUZE");
    body = ship.Add<eng::Rigidbody2D>({.gravityScale = 0.f}).component();
    ship.Add<eng::CircleCollider2D>({.radius = 0.5f});
    cube = ship.Add<EntityTransformController>().component();
    duze = ship.Add<Duze>().component();
    auto shield = ship.Child("Shield");
    shield->SetActive(false);
    auto bubbleObject = ship.Child("Bubble");
    bubble = bubbleObject.Add<BubbleController>().component();
    auto claw = ship.Child("Claw");
    grab = claw.Add<GrabController>().component();
    damage = ship.Child("Damage").Add<eng::ParticleSystem>().component();
    duze->ShieldEffect = shield.ref();
    duze->Bubble = bubbleObject.ref();
    duze->DamageEffect = damage;
    duze->EntityTransformController = cube;
    world.Frames(30);
    audio().ClearCalls();
    VibrationManager::engine = std::make_unique<RecordingVibration>(vibrations);
    VibrationManager::isEnabled = true;
  }

  void BuildLevelManager() {
    auto object = world.Spawn("GameHandler");
    handler = object.Add<GameHandler>().component();
    handler->SetEnabled(false);  // the set-up and frame work of the level are not under test
    repairButton = world.Spawn("RepairButton").Add<ConsumableButtonController>().component();
    energyButton = world.Spawn("EnergyButton").Add<ConsumableButtonController>().component();
    shieldButton = world.Spawn("ShieldButton").Add<ConsumableButtonController>().component();
    handler->RepairKitButton = repairButton->sceneObject();
    handler->EnergyButton = energyButton->sceneObject();
    handler->ShieldButton = shieldButton->sceneObject();
    auto pauseObject = world.Spawn("PauseGUI");
    pause = pauseObject.Add<PauseGUIController>().component();
    pauseObject->SetActive(false);
    handler->PauseGUI = pauseObject.ref();
    handler->IngameGUI = world.Spawn("IngameGUI").ref();
    handler->ControllerGUI = world.Spawn("ControllerGUI").ref();
    auto camera = world.Spawn("MainCamera");
    follow = camera.Add<CameraFollow>().component();
    handler->MainCamera = camera.ref();
  }

  [[nodiscard]] eng::AudioManager& audio() { return eng::AudioManager::Of(world.world()); }
  // The sounds played (one-shot) since the last ClearCalls, in order.
  [[nodiscard]] std::vector<Sounds> SoundsPlayed() {
    std::vector<Sounds> out;
    for (const eng::AudioCall& c : audio().calls()) {
      if (c.kind == eng::AudioCall::Kind::PlaySound) out.push_back(static_cast<Sounds>(c.number));
    }
    return out;
  }
  // Real seconds pass between frames (the rate limits count real time).
  void WaitReal(double seconds) { world->AdvanceRealTime(seconds); }

  std::vector<std::string> vibrations;
  eng::Ref<GameHandler> handler;
  eng::Ref<ConsumableButtonController> repairButton, energyButton, shieldButton;
  eng::Ref<PauseGUIController> pause;
  eng::Ref<CameraFollow> follow;
  eng::Ref<Duze> duze;
  eng::Ref<eng::Rigidbody2D> body;
  eng::Ref<EntityTransformController> cube;
  eng::Ref<BubbleController> bubble;
  eng::Ref<GrabController> grab;
  eng::Ref<eng::ParticleSystem> damage;
};

}  // namespace game::testing
