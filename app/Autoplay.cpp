/*
 * Drives the game by handing pointer events and button presses straight to the scene's components.
 * Each step tries the two end panels first, then compares the tagged joystick with the one held.
 * The pressed flags and the held reference carry the state from step to step, so a screen that
 * closes and reopens between two steps is not seen as a new opening.
 */
#include "app/Autoplay.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScreenPoint.h"
#include "game/AppController.h"
#include "game/FadeController.h"
#include "uitools/HerpElement.h"

namespace duze {

namespace {

eng::Transform* Below(const eng::Ref<eng::SceneObject>& root, const char* path) {
  return root ? root->transform()->Find(path) : nullptr;
}

}  // namespace

void Autoplay::Step() {
  const bool collected = PressWhenShown("LevelEndResultGUI", "Panel", "Panel/CollectButton", collectPressed_);
  const bool continued = PressWhenShown("LevelEndGUI", "Panel", "Panel/ContinueButton", continuePressed_);
  collects_ += collected ? 1 : 0;
  continues_ += continued ? 1 : 0;
  const eng::Ref<eng::SceneObject> stick = world_.FindWithTag("Joystick");
  // A stick that has gone or been replaced is let go first; the release clears stick_, so a
  // replacement can be taken in this same step.
  if (stick != stick_) ReleaseStick();
  if (stick && !stick_) HoldStick(stick);
}

void Autoplay::HoldStick(const eng::Ref<eng::SceneObject>& stick) {
  const eng::Ref<eng::Joystick> pad = stick->GetComponent<eng::Joystick>();
  if (!pad) return;
  // Set only once the joystick component is found, so an object without one is tried again in the
  // next step.
  stick_ = stick;
  eng::PointerEventData finger(eng::EventSystem::current());
  finger.pointerId = kFinger;
  finger.position = eng::ScreenPointOf(*stick);
  pad->OnPointerDown(finger);
  finger.position.x += kPush;
  pad->OnDrag(finger);
}

void Autoplay::ReleaseStick() {
  const eng::Ref<eng::SceneObject> held = stick_;
  stick_ = nullptr;
  if (!held) return;
  if (const eng::Ref<eng::Joystick> pad = held->GetComponent<eng::Joystick>()) {
    eng::PointerEventData finger(eng::EventSystem::current());
    finger.pointerId = kFinger;
    pad->OnPointerUp(finger);
  }
}

bool Autoplay::PressWhenShown(const char* root, const char* panel, const char* button, bool& pressed) {
  const eng::Ref<eng::SceneObject> screen = world_.Find(root);
  if (!screen) {
    pressed = false;  // closed: the next opening may be pressed again
    return false;
  }
  // Checked after the closed case above, because only a missing screen rearms the press.
  if (pressed) return false;
  eng::Transform* panelAt = Below(screen, panel);
  eng::Transform* buttonAt = Below(screen, button);
  if (!panelAt || !buttonAt || !buttonAt->sceneObject()->activeInHierarchy()) return false;
  const eng::Ref<vexa::HerpElement> herp = panelAt->sceneObject()->GetComponent<vexa::HerpElement>();
  // A panel without this component counts as fully shown.
  if (herp && herp->percentage() < 1.f) return false;
  const eng::Ref<eng::Button> control = buttonAt->sceneObject()->GetComponent<eng::Button>();
  if (!control) return false;
  // Set only after every check has passed, so a panel that is still opening is tried again in the
  // next step.
  pressed = true;
  control->Press();
  return true;
}

void StartLevelFromPlanetScreen(const std::string& prefix, int startLevel, int selectedRow) {
  game::AppController::PLANET_LEVEL_PREFIX = prefix;
  game::AppController::PLANET_START_LEVEL_ID = startLevel;
  game::AppController::PLANET_SELECTED_LEVEL_ID = selectedRow;
  game::FadeController::ContinueStartLevel(true);
}

}  // namespace duze
