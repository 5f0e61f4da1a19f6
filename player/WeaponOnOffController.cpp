/*
 * Finds the HUD's weapon button by its tag and changes its label and icon, skipping parts that are
 * not set.
 */
#include "player/WeaponOnOffController.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/FindTagged.h"

namespace game {

eng::Ref<WeaponOnOffController> WeaponOnOffController::FindButton() {
  return FindTaggedAmongAll<WeaponOnOffController>("WeaponButton");
}

void WeaponOnOffController::SetButtonText(const std::string& text) {
  if (buttonText) buttonText->SetText(text);
}

void WeaponOnOffController::SetWeaponImage(const eng::Sprite& sprite) {
  if (!weaponImage) return;
  // An icon object without an image component is left unchanged.
  if (auto image = weaponImage->GetComponent<eng::Image>()) image->SetSprite(sprite);
}

}  // namespace game
