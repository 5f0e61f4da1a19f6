/*
 * Builds the small world that HUD tests run in: a level manager with the panels it refers to, a
 * ship, and the HUD kit, all kept as references in the fixture. LevelManager and Ship disable
 * their component after adding it, so frames leave its state to the test. Hud comes last, because
 * it hands the kit's root and pause button to the level manager, and does so just when one exists.
 */
#include "tests/screens/HudFixture.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "player/BubbleController.h"
#include "screens/PauseGUIController.h"

namespace game::testing {

GameHandler& HudTest::LevelManager(GameHandler::LevelType type, float firstX, float lastX) {
  auto object = world.Spawn("GameHandler");
  gameHandler = object.Add<GameHandler>().component();
  gameHandler->SetEnabled(false);  // the level's own set-up and frame are not under test
  gameHandler->levelType = type;
  // NaN marks a mothership that is left out; it compares unequal even to itself, so the check
  // needs std::isnan.
  if (!std::isnan(firstX)) gameHandler->firstMothership = world.Spawn("FirstMothership", {firstX, 0.f, 0.f});
  if (!std::isnan(lastX)) gameHandler->lastMothership = world.Spawn("LastMothership", {lastX, 0.f, 0.f});
  gameHandler->ControllerGUI = world.Spawn("ControllerGUI");
  auto energy = world.Spawn("EnergyButton").Rect().Add<vexa::HerpElement>();
  gameHandler->EnergyButtonHe = energy.component();
  gameHandler->EnergyButtonHe->show();
  gameHandler->PauseGUI = world.Spawn("PauseGUI").Add<PauseGUIController>().object();
  gameHandler->PauseGUI->SetActive(false);
  gameHandler->UpgradeGUI = world.Spawn("UpgradeGUI").Add<UpgradeGUI>().object();
  gameHandler->UpgradeGUI->SetActive(false);
  return *gameHandler;
}

Duze& HudTest::Ship(float x) {
  auto object = world.Spawn("Duze", {x, 0.f, 0.f}).Tag("DUZE");
  ship = object.Add<Duze>().component();
  ship->SetEnabled(false);
  ship->Bubble = object.Child("Bubble").Add<BubbleController>().object();
  ship->ShieldEffect = object.Child("ShieldEffect").object();
  ship->ShieldEffect->SetActive(false);
  return *ship;
}

IngameGUIController& HudTest::Hud() {
  hudObject = world->InstantiateTemplate("Kit/HUD");
  if (gameHandler) {
    gameHandler->IngameGUI = hudObject;
    gameHandler->PauseButton = hudObject->transform()->Find("PauseButton")->sceneObject();
    gameHandler->PauseButtonHe = gameHandler->PauseButton->GetComponent<vexa::HerpElement>();
  }
  return *hudObject->GetComponent<IngameGUIController>();
}

int HudTest::LiveLoops(Sounds sound) {
  int n = 0;
  for (const auto& v : audio().Voices())
    if (v.loop && v.clip.number == ToClip(sound)) ++n;
  return n;
}

// The counter is set to 1 or 0 rather than stepped, so repeated calls do not add up.
void HudTest::SetMineralNearby(bool nearby) { Duze::mineralNearbyCounter = nearby ? 1 : 0; }

// Hud must have run first, since the child is looked up under hudObject.
void HudTest::PressButton(const char* name) {
  hudObject->transform()->Find(name)->sceneObject()->GetComponent<eng::Button>()->Press();
}

}  // namespace game::testing
