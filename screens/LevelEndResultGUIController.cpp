/*
 * Shows what the level earned and pays it out. SetupEndPanel takes the rewards from the ship and
 * the settings, stores them in robitCount and sciencePointCount, and starts one CountUpToTarget
 * routine per figure; the routines only animate labels and credit nothing. The two advertisement
 * handlers credit one extra share at once and leave the stored counts alone, so OnCollectButton
 * still pays the normal share. Collecting then closes this panel and opens LevelEndGUIController,
 * which records the completion.
 */
#include "screens/LevelEndResultGUIController.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/core/Convert.h"
#include "engine/core/IfAlive.h"
#include "engine/scene/Time.h"
#include "game/AppController.h"
#include "game/DuzeDataController.h"
#include "game/GameHandler.h"
#include "game/LanguageController.h"
#include "game/VariableDataController.h"
#include "player/Duze.h"
#include "screens/AdMediationService.h"
#include "screens/LevelEndGUIController.h"
#include "screens/MessageGUIController.h"
#include "world/Sounds.h"

namespace game {

namespace {

void PlaySound(Sounds sound) { (void)eng::AudioManager::Current().PlaySound(ToClip(sound)); }

// The level number as the results title shows it: at least two digits.
std::string TwoDigits(int32_t n) {
  // 7 becomes "07", 12 stays "12", and a negative number gets no padding.
  std::string text = std::to_string(n);
  if (n >= 0 && text.size() < 2) text.insert(0, "0");
  return text;
}

int32_t SciencePointsPerLevel() {
  return eng::FloatToInt(VariableDataController::GetVariableSettings("science_point_per_level"));
}

void SetButtonActive(const eng::Ref<eng::Button>& button, bool active) {
  if (button) button->sceneObject()->SetActive(active);
}

}  // namespace

void LevelEndResultGUIController::SetLabel(const eng::Ref<eng::Text>& label, const char* key) {
  if (label) (void)LanguageController::SetLocalizedText(label, key);
}

void LevelEndResultGUIController::SetupEndPanel() {
  PlaySound(Sounds::victory);
  collected_ = false;
  levelPrefix = AppController::PLANET_LEVEL_PREFIX;
  const int32_t playLevel = AppController::PLAY_LEVEL;
  // Has to be read before the level-end menu records this level as completed, or a first run would
  // look like a replay. With a highest completed level of 5, playing 5 is a replay and playing 6
  // is not.
  isReplayedLevel = DuzeDataController::GetCompletedLevelsForPlanet(levelPrefix) >= playLevel;

  // Passing false leaves the ship's tally in place; the level-end menu still has to add it to the
  // saved progress, and empties it then.
  const int32_t crystals = Duze::GetMineralVal(false);
  robitCount = Duze::oresVal;
  sciencePointCount = isReplayedLevel ? 0 : SciencePointsPerLevel();

  const std::string crystalMax = std::to_string(Duze::maxMineralVal);
  if (CrystalCountText) CrystalCountText->SetText("0/" + crystalMax);
  if (RobitCountText) RobitCountText->SetText("0");
  if (ScienceCountText) ScienceCountText->SetText("0");
  if (PlanetNameText) {
    PlanetNameText->SetText(AppController::PLANET_NAME + " - " +
                            LanguageController::GetStringForKey("surface") + " " + TwoDigits(playLevel + 1));
  }
  SetLabel(CompletedText, "level_completed");
  SetLabel(CollectedText, "collected");
  SetLabel(CrystalText, "mineral");
  SetLabel(ScienceText, "science");
  SetLabel(CollectButtonText, "collect");
  if (RobitText) RobitText->SetText("ROBIT");

  if (PanelHerpElement) PanelHerpElement->show(false);
  StartRoutine(
      CountUpToTarget(CrystalCountText, crystals, 0, kCountDuration, kCrystalDelay, "", "/" + crystalMax));
  StartRoutine(CountUpToTarget(RobitCountText, robitCount, 0, kCountDuration, kRobitDelay, "", ""));
  if (isReplayedLevel) {
    SetButtonActive(DoubleScienceButton, false);
  } else {
    StartRoutine(
        CountUpToTarget(ScienceCountText, sciencePointCount, 0, kCountDuration, kScienceDelay, "", ""));
    SetButtonActive(DoubleScienceButton, true);
  }
}

// The label and strings are taken by value because the routine outlives the call that starts it:
// references to the caller's temporaries would dangle after the first wait.
eng::Routine LevelEndResultGUIController::CountUpToTarget(eng::Ref<eng::Text> label, int32_t targetVal,
                                                          int32_t current, float duration, float delay,
                                                          std::string prefix, std::string suffix) {
  if (delay > 0.f) co_yield eng::WaitSeconds{delay};
  // A target at or below the starting value never enters the loop, so the label keeps the text
  // SetupEndPanel gave it, such as "0".
  while (current < targetVal) {
    // Float throughout: a frame time of 0 gives an infinite divisor and a step of 0, raised to 1.
    const float frames = duration / eng::Time::deltaTime();
    // At 60 frames a second, 1.6 seconds is about 96 frames. A target of 500 gives 5.2, cut to 5,
    // so the count takes 100 frames, slightly over the duration. A target of 20 gives 0.2, cut to
    // 0 and raised to 1, and is done after 20 frames; without the minimum it would never end.
    const int32_t step = std::max(eng::FloatToInt(static_cast<float>(targetVal) / frames), 1);
    // The clamp stops the last step from overshooting: 497 plus 7 shows 500, not 504.
    current = std::clamp(current + step, 0, targetVal);
    if (label) label->SetText(prefix + std::to_string(current) + suffix);
    co_yield nullptr;
  }
}

void LevelEndResultGUIController::ShowMessage(const char* key) {
  if (!MessageGUI) return;
  MessageGUI->sceneObject()->SetActive(true);
  MessageGUI->SetupMessagePanel(LanguageController::GetStringForKey(key), true);
}

void LevelEndResultGUIController::DoubleRobitForAd() {
  const eng::Ref<AdMediationService>& ads = AdMediationService::Instance();
  if (!ads->HasRewardedVideo()) {
    ShowMessage("cannot_load_ad");
    return;
  }
  ads->ShowRewardedVideo(
      eng::IfAlive(this,
                   [this] {
                     // The video may end when this panel is no longer active. The animation is
                     // then skipped, but the credit below is still given. With a robitCount of 30
                     // the label runs from 30 to 60, while 30 is credited here.
                     if (isActiveAndEnabled())
                       StartRoutine(CountUpToTarget(RobitCountText, robitCount * 2, robitCount,
                                                    kCountDuration, 0.f, "", ""));
                     // The other half comes with "collect".
                     DuzeDataController::AddRobit(robitCount);
                     SetButtonActive(DoubleRobitButton, false);
                   }),
      eng::IfAlive(this, [this] { ShowMessage("error_occured"); }));
}

void LevelEndResultGUIController::DoubleScienceForAd() {
  const eng::Ref<AdMediationService>& ads = AdMediationService::Instance();
  if (!ads->HasRewardedVideo()) {
    ShowMessage("cannot_load_ad");
    return;
  }
  ads->ShowRewardedVideo(eng::IfAlive(this,
                                      [this] {
                                        if (isActiveAndEnabled())
                                          StartRoutine(CountUpToTarget(
                                              ScienceCountText, sciencePointCount * 2, sciencePointCount,
                                              kCountDuration, kScienceDelay, "", ""));
                                        // Credits the per-level setting itself, the same source
                                        // SetupEndPanel used for a first completion; a replay
                                        // earns no science points, so there is nothing to double.
                                        if (!isReplayedLevel)
                                          DuzeDataController::AddSciencePoint(SciencePointsPerLevel());
                                        SetButtonActive(DoubleScienceButton, false);
                                      }),
                         eng::IfAlive(this, [this] { ShowMessage("error_occured"); }));
}

void LevelEndResultGUIController::OnCollectButton() {
  if (collected_) return;
  PlaySound(Sounds::button_hit);
  const eng::Ref<GameHandler> gameHandler = GameHandler::Find();
  // Checked before collected_ is set, so that without a level manager nothing is credited and the
  // button can be tried again.
  if (!gameHandler) return;
  collected_ = true;

  const std::string& prefix = AppController::PLANET_LEVEL_PREFIX;
  const int32_t playLevel = AppController::PLAY_LEVEL;
  // These compare the raw PLAY_LEVEL, one below the number in the panel's title: "Ruin" 11 is
  // shown as 12.
  if (prefix == "Ruin" && playLevel == 11) DuzeDataController::GiveAbility(AbilityTypes::GravityGun);
  if (prefix == "Desert" && playLevel == 12) DuzeDataController::GiveAbility(AbilityTypes::SpiderDroneGun);

  // Credited before the early returns below, so the rewards are paid even if the level-end menu
  // cannot be opened.
  DuzeDataController::AddRobit(robitCount);
  DuzeDataController::AddSciencePoint(sciencePointCount);

  if (PanelHerpElement) PanelHerpElement->hide();
  if (gameHandler->LevelEndResultGUI) gameHandler->LevelEndResultGUI->SetActive(false);
  if (!gameHandler->LevelEndGUI) return;
  gameHandler->LevelEndGUI->SetActive(true);
  const eng::Ref<LevelEndGUIController> menu =
      gameHandler->LevelEndGUI->GetComponent<LevelEndGUIController>();
  if (!menu) return;
  menu->isReplayedLevel = isReplayedLevel;
  menu->SetupEndPanel();
}

}  // namespace game
