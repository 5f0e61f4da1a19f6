#include "app/Autoplay.h"

#include "engine/platform/PlatformServices.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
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
  if (stick)
    HoldStick();
  else
    ReleaseStick();
}

void Autoplay::HoldStick() {
  const eng::Ref<eng::SceneObject> stick = world_.FindWithTag("Joystick");
  eng::InputState& input = world_.platform().input();
  if (stick_ != stick) {
    ReleaseStick();
    stick_ = stick;
    holdFrames_ = 0;
    input.BeginTouch(kFinger, eng::ScreenPointOf(*stick));
    return;
  }
  // One move after the press: the drag then holds where it is.
  if (++holdFrames_ == 1) input.MoveTouch(kFinger, eng::ScreenPointOf(*stick) + eng::Vector2{kPush, 0.f});
}

void Autoplay::ReleaseStick() {
  if (!stick_) return;
  world_.platform().input().EndTouch(kFinger);
  stick_ = nullptr;
}

bool Autoplay::PressWhenShown(const char* root, const char* panel, const char* button, bool& pressed) {
  const eng::Ref<eng::SceneObject> screen = world_.Find(root);
  if (!screen) {
    pressed = false;  // closed: the next opening may be pressed again
    return false;
  }
  if (pressed) return false;
  eng::Transform* panelAt = Below(screen, panel);
  eng::Transform* buttonAt = Below(screen, button);
  if (!panelAt || !buttonAt || !buttonAt->sceneObject()->activeInHierarchy()) return false;
  const eng::Ref<vexa::HerpElement> herp = panelAt->sceneObject()->GetComponent<vexa::HerpElement>();
  if (herp && herp->percentage() < 1.f) return false;
  const eng::Ref<eng::Button> control = buttonAt->sceneObject()->GetComponent<eng::Button>();
  if (!control) return false;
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
