/*
 * Grows a menu button in over several frames, and on pointer enter publishes its weapon, bolt and
 * outline through WeaponController's static fields. Leaving the button only hides the ring, so the
 * choice stays.
 */
#include "player/HUDButton.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "player/WeaponController.h"
#include "screens/RadialHUD.h"

namespace game {

void HUDButton::Anim() { StartRoutine("GrowIn", GrowIn()); }

eng::Routine HUDButton::GrowIn() {
  eng::Transform* t = transform();
  t->SetLocalScale(eng::Vector3::zero);
  const float duration = 1.f / speed;
  float elapsed = 0.f;
  while (true) {
    co_yield nullptr;
    elapsed += eng::Time::deltaTime();
    if (elapsed >= duration) break;
    const float s = elapsed * speed;
    t->SetLocalScale({s, s, s});
  }
  // At speed 8 the loop ends after 0.125 seconds; this sets the exact full size that the last step
  // may have missed.
  t->SetLocalScale(eng::Vector3::one);
}

void HUDButton::OnPointerEnter(eng::PointerEventData&) {
  if (myHUD) myHUD->selected = eng::Ref<HUDButton>(this);
  WeaponController::currentWeapon = id;
  WeaponController::currentBullet = bullet;
  WeaponController::outlineEffect = outlineEffect;
  // The choice is already published here, so the cancel button still selects UnEquipped without a
  // ring.
  if (id == Weapons::UnEquipped || !circle) return;
  defaulColor = circle->color();
  circle->SetEnabled(true);
  circle->SetColor(eng::Color(1.f, 1.f, 1.f, 1.f));
}

void HUDButton::OnPointerExit(eng::PointerEventData&) {
  if (circle) circle->SetEnabled(false);
}

}  // namespace game
