#pragma once
// The level results panel, on the level manager's LevelEndResultGUI: counts up the crystals,
// robit and science points the level earned, offers to double the robit or the science points
// for a rewarded video, and on "collect" credits them and opens the level-end menu.
//
// The collect handler runs once per opening: a second tap while the panel hides credits
// nothing more. SetupEndPanel opens it again.
#include <cstdint>
#include <string>

#include "engine/routine/Invokable.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/MessageGUIController.h"
#include "uitools/HerpElement.h"

namespace game {

class LevelEndResultGUIController final : public eng::Behaviour {
 public:
  // Set in the scene.
  eng::Ref<vexa::HerpElement> PanelHerpElement;
  eng::Ref<eng::Text> PlanetNameText;
  eng::Ref<eng::Text> CompletedText;
  eng::Ref<eng::Text> CollectedText;
  eng::Ref<eng::Text> CrystalText;
  eng::Ref<eng::Text> CrystalCountText;
  eng::Ref<eng::Text> RobitText;
  eng::Ref<eng::Text> RobitCountText;
  eng::Ref<eng::Text> ScienceText;
  eng::Ref<eng::Text> ScienceCountText;
  eng::Ref<eng::Text> CollectButtonText;
  eng::Ref<eng::Button> DoubleRobitButton;
  eng::Ref<eng::Button> DoubleScienceButton;
  // The panel for advertisement failures; activated before each message.
  eng::Ref<MessageGUIController> MessageGUI;

  // Filled by SetupEndPanel.
  std::string levelPrefix;
  // The rewards "collect" credits.
  int32_t robitCount = 0;
  int32_t sciencePointCount = 0;
  // The planet's highest completed level had already reached the level played.
  bool isReplayedLevel = false;

  ENG_STORED(LevelEndResultGUIController, eng::Behaviour, PanelHerpElement, PlanetNameText, CompletedText,
             CollectedText, CrystalText, CrystalCountText, RobitText, RobitCountText, ScienceText,
             ScienceCountText, CollectButtonText, DoubleRobitButton, DoubleScienceButton, MessageGUI)
  ENG_INVOKABLE(LevelEndResultGUIController, eng::Behaviour, SetupEndPanel, OnCollectButton, DoubleRobitForAd,
                DoubleScienceForAd)

  // Opens the panel and starts the count-ups; the end sequences call it once they have
  // activated the panel's object.
  void SetupEndPanel();
  // Bound to the panel's buttons.
  void OnCollectButton();
  void DoubleRobitForAd();
  void DoubleScienceForAd();

  // After `delay` seconds of scaled time (when above 0), raises `current` every frame by
  // trunc(targetVal / (duration / frame time)), at least 1, up to targetVal, showing prefix,
  // current and suffix on `label`. The step is computed in float: at time scale 0 it is 1.
  eng::Routine CountUpToTarget(eng::Ref<eng::Text> label, int32_t targetVal, int32_t current, float duration,
                               float delay, std::string prefix, std::string suffix);

  // The count-ups' length and their delays, in seconds.
  static constexpr float kCountDuration = 1.6f;
  static constexpr float kCrystalDelay = 0.5f;
  static constexpr float kRobitDelay = 0.7f;
  static constexpr float kScienceDelay = 0.9f;

 private:
  void ShowMessage(const char* key);
  void SetLabel(const eng::Ref<eng::Text>& label, const char* key);

  bool collected_ = false;
};

}  // namespace game
