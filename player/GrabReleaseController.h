#pragma once
// The HUD's grab button (its object is tagged "GrabButton"): its label and its two icons.
#include <string>

#include "engine/content/HandleType.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {

class GrabReleaseController final : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> buttonText;
  eng::Ref<eng::SceneObject> grabImage;
  eng::Ref<eng::SceneObject> releaseImage;
  ENG_STORED(GrabReleaseController, eng::Behaviour, buttonText, grabImage, releaseImage)

  // The first loaded object tagged "GrabButton" (the HUD may hide it), or absent.
  [[nodiscard]] static eng::Ref<GrabReleaseController> FindButton();

  void SetButtonText(const std::string& text);
};

}  // namespace game
