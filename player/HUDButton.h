#pragma once
// One button of the radial weapon menu. Passing the finger over it selects its weapon (the
// game-wide current weapon, bolt and outline); the menu arms it when the weapon button is let
// go. The cancel button carries UnEquipped and is never highlighted.
#include <string>

#include "engine/content/HandleType.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "player/Weapons.h"
#include "screens/RadialHUD.h"

namespace game {

class HUDButton : public eng::Behaviour, public eng::IPointerEnterHandler, public eng::IPointerExitHandler {
 public:
  Weapons id = Weapons::UnEquipped;
  // The highlight ring.
  eng::Ref<eng::Image> circle;
  eng::Ref<eng::Image> icon;
  std::string title;
  eng::Ref<RadialHUD> myHUD;
  // Grow-in speed: the button reaches full size in 1 / speed seconds.
  float speed = 8.f;
  eng::Ref<eng::SceneObject> bullet;
  eng::Ref<eng::Material> outlineEffect;
  // The ring's colour before it was highlighted.
  eng::Color defaulColor{};
  ENG_STORED(HUDButton, eng::Behaviour, id, circle, icon, title, myHUD, speed, bullet, outlineEffect,
             defaulColor)

  // Starts the grow-in from scale 0 to 1.
  void Anim();
  void OnPointerEnter(eng::PointerEventData& eventData) override;
  void OnPointerExit(eng::PointerEventData& eventData) override;

 private:
  eng::Routine GrowIn();
};

}  // namespace game
