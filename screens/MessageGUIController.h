#pragma once
// The small modal message panel of the screens: an already localised text, and a continue
// button that closes it. Callers activate the panel's object first, then SetupMessagePanel.
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/routine/Invokable.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "uitools/HerpElement.h"

namespace game {

class MessageGUIController final : public vexa::BaseBehaviour {
 public:
  // The message.
  eng::Ref<eng::Text> TutorialBodyText;
  // Follows the text key "tap_to_continue".
  eng::Ref<eng::Text> TapToContinue;
  // The panel's show / hide animation.
  eng::Ref<vexa::HerpElement> PanelHerpElement;
  // Optional: a panel without one just shows its text.
  eng::Ref<eng::SceneObject> ContinueButton;

  ENG_STORED(MessageGUIController, vexa::BaseBehaviour, TutorialBodyText, TapToContinue, PanelHerpElement,
             ContinueButton)
  // The continue button calls HideGui by name.
  ENG_INVOKABLE(MessageGUIController, vexa::BaseBehaviour, HideGui)

  // Shows the panel with bodyMessage as it is; the continue button (when there is one) is
  // active exactly when showContinueButton.
  void SetupMessagePanel(const std::string& bodyMessage, bool showContinueButton);
  // Starts the panel's hide and deactivates this object at once, so the hide is not seen.
  void HideGui();

 protected:
  void Tick() override;
};

}  // namespace game
