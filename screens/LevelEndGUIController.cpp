/*
 * Runs the menu that closes a level: it banks what the ship collected, records the level as done
 * and moves the player on. SetupEndPanel opens the menu and re-arms its buttons. The galaxy and
 * exit handlers share one path: BeginLeaving lets a single tap through, PrepareToContinue saves
 * and sets AppController flags, CheckForShowAd may put an interstitial in between, and
 * ContinueByType picks the destination. That order matters, because ContinueOnExitButton decides
 * from the flags just set. Restart skips the completion and the interstitial; shop and upgrade
 * hand over to the hangar.
 */
#include "screens/LevelEndGUIController.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/IfAlive.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/World.h"
#include "engine/text/CaseMap.h"
#include "engine/time/DateTime.h"
#include "game/AppController.h"
#include "game/DuzeDataController.h"
#include "game/FadeController.h"
#include "game/FathershipProgressDataController.h"
#include "game/GameHandler.h"
#include "game/LanguageController.h"
#include "player/Duze.h"
#include "screens/AdMediationService.h"
#include "screens/MessageGUIController.h"
#include "screens/UpgradeGUI.h"
#include "world/Sounds.h"

namespace game {

namespace {

void PlayButtonHit() { (void)eng::AudioManager::Current().PlaySound(ToClip(Sounds::button_hit)); }

// Positions in the buttons' parent, the panel: its show and hide scale it, which would move
// world positions taken or set while it animates (and a hidden panel's zero scale has none).
eng::Vector3 PositionOf(const eng::Ref<eng::Button>& button) {
  return button ? button->transform()->localPosition() : eng::Vector3{};
}

void Place(const eng::Ref<eng::Button>& button, const eng::Vector3& position) {
  if (button) button->transform()->SetLocalPosition(position);
}

void SetActive(const eng::Ref<eng::Button>& button, bool active) {
  if (button) button->sceneObject()->SetActive(active);
}

void SetLabel(const eng::Ref<eng::Text>& label, const char* key) {
  if (label) (void)LanguageController::SetLocalizedText(label, key);
}

// Compared in lower case, so a name built from the prefix "Vulcan" matches too; IsSceneNameExist,
// by contrast, compares case exactly.
bool IsEndGameLevel(const std::string& levelName) {
  return eng::text::ToLowerInvariant(levelName) == "vulcan_7";
}

void StartEndGame() {
  AppController::START_ENDGAME = true;
  DuzeDataController::SetIsEndGameReached();
}

}  // namespace

// Prefix "Ruin" with PLAY_LEVEL 3 gives "Ruin_3". The same string is the key of the saved mineral
// tallies and the scene name a restart loads, so its format cannot change for one use alone.
std::string LevelEndGUIController::LevelName() {
  return AppController::PLANET_LEVEL_PREFIX + "_" + std::to_string(AppController::PLAY_LEVEL);
}

// Must run before the first SetupEndPanel: that method moves the buttons, and its three-button
// layout puts restart at pos2, so positions read afterwards would be wrong. A missing button
// yields the zero vector.
void LevelEndGUIController::OnCreated() {
  pos1 = PositionOf(UpgradeButton);
  pos2 = PositionOf(ShopButton);
  pos3 = PositionOf(ExitButton);
  pos4 = PositionOf(RestartButton);
  pos5 = PositionOf(ContinueButton);
}

void LevelEndGUIController::SetupEndPanel() {
  leaving_ = false;
  gameHandler = GameHandler::Find();
  _helperFunctions = HelperFunctions{};
  // The five-button layout needs both tutorials. It places all the buttons again, since an earlier
  // opening with three buttons may have moved restart and continue.
  if (DuzeDataController::GetCompleteUpgradeTutorial() && DuzeDataController::GetCompleteShopTutorial()) {
    SetActive(UpgradeButton, true);
    SetActive(ShopButton, true);
    Place(UpgradeButton, pos1);
    Place(ShopButton, pos2);
    Place(ExitButton, pos3);
    Place(RestartButton, pos4);
    Place(ContinueButton, pos5);
  } else {
    // Three buttons: restart takes the shop button's place, continue the restart button's.
    SetActive(UpgradeButton, false);
    SetActive(ShopButton, false);
    Place(RestartButton, pos2);
    Place(ExitButton, pos3);
    Place(ContinueButton, pos4);
  }
  SetLabel(ContinueButtonText, "button_continue");
  SetLabel(RestartButtonText, "button_restart");
  SetLabel(ExitButtonText, "button_exit");
  SetLabel(ShopButtonText, "shop");
  SetLabel(UpgradeButtonText, "upgrade");
  if (PanelHerpElement) PanelHerpElement->show(false);
}

bool LevelEndGUIController::BeginLeaving() {
  if (leaving_) return false;
  leaving_ = true;
  return true;
}

// Adds to the totals already stored for the level: 40 stored and 15 collected gives 55. Passing
// true empties the ship's tallies, so a repeated call does not add the same minerals twice.
void LevelEndGUIController::SaveCollectedMineralCount() {
  const std::string level = LevelName();
  DuzeDataController::AddLevelMineralCount(
      level, DuzeDataController::GetLevelMineralCount(level) + Duze::GetMineralCount(true));
  DuzeDataController::AddLevelMineralVal(
      level, DuzeDataController::GetLevelMineralVal(level) + Duze::GetMineralVal(true));
  DuzeDataController::AddPickedUpObjectIDs(Duze::collectedItemIDs);
  DuzeDataController::AddClearedWaspNestIDs(Duze::clearedWaspNestIDs);
}

void LevelEndGUIController::SetLevelCompleted() {
  const std::string& prefix = AppController::PLANET_LEVEL_PREFIX;
  DuzeDataController::AddCompletedLevelsForPlanet(prefix, AppController::PLAY_LEVEL);
  DuzeDataController::SetCompletedLevels();
  DuzeDataController::UnlockNextPlanet(prefix, AppController::PLAY_LEVEL);
}

void LevelEndGUIController::PrepareToContinue() {
  PlayButtonHit();
  SaveCollectedMineralCount();
  SetLevelCompleted();

  const std::string level = LevelName();
  AppController::SHOW_GALAXY = true;
  AppController::LAST_PLAYED_LEVEL = level;
  AppController::CAN_SHOW_FATHERSHIP_UPGRADE = _helperFunctions.CheckIfLevelIsMilestone(level);
  // The story dialog that follows the level played.
  AppController::SHOW_DIALOG_NUMBER = _helperFunctions.CheckForDialog(level);

  DuzeDataController::SaveData(false);
  if (AppController::PLAY_LEVEL > 1) {
    DuzeDataController::SetCompleteUpgradeTutorial(true);
    DuzeDataController::SetCompleteShopTutorial(true);
  }
  // Uploaded only now, so the cloud copy holds the finished level whole: the planet the unlock
  // made known reaches the file with the save above.
  DuzeDataController::TrySaveToCloud();

  // The name matches for prefix "Level" and PLAY_LEVEL 1; above level 1 the tutorial has just been
  // marked complete. The second flag is set only when neither the tutorial nor a fathership
  // upgrade claims the next step.
  if (!DuzeDataController::GetCompleteUpgradeTutorial() && AppController::LAST_PLAYED_LEVEL == "Level_1") {
    AppController::SHOW_TUTORIAL_UPGRADE = true;
  } else if (!_helperFunctions.IsFathershipUpgradeAvailable()) {
    AppController::FORCE_SHOW_PREVIOUS_PLANET = true;
  }
  PrepareFade();
}

// Hands the level's fade image to the static FadeController before the fade routine starts. The
// handler was looked up in SetupEndPanel; without it or its image, fadeOutUIImage stays as it was.
void LevelEndGUIController::PrepareFade() {
  if (gameHandler && gameHandler->FadeImage) {
    gameHandler->FadeImage->SetEnabled(true);
    FadeController::fadeOutUIImage = gameHandler->FadeImage;
  }
  FadeController::fadeSpeed = 1.f;
  if (PanelHerpElement) PanelHerpElement->hide();
}

void LevelEndGUIController::OnGalaxyButton() {
  if (!BeginLeaving()) return;
  continueType = kGalaxy;
  PrepareToContinue();
  CheckForShowAd();
}

void LevelEndGUIController::OnExitButton() {
  if (!BeginLeaving()) return;
  continueType = kExit;
  PrepareToContinue();
  CheckForShowAd();
}

void LevelEndGUIController::CheckForShowAd() {
  // All three conditions must hold. A completion count of 4 is not enough, 5 is; and if the last
  // interstitial was recorded at 12:00:00, the next is due after 12:05:00, not at that instant.
  const bool due =
      DuzeDataController::GetCompletedLevels() > kCompletionsBeforeInterstitials &&
      !DuzeDataController::IsNoAdPurchased() &&
      eng::DateTime::Now() > DuzeDataController::GetAdLastSeen().AddSeconds(kInterstitialPauseSeconds);
  if (!due) {
    ContinueByType();
    return;
  }
  const eng::Ref<AdMediationService>& ads = AdMediationService::Instance();
  if (!ads->HasInterstitial()) {
    // No ad to show: the player still goes where the button said.
    ShowMessage("cannot_load_ad");
    ContinueByType();
    return;
  }
  // Both callbacks end in ContinueByType: the panel is already hidden and leaving_ is set, so an
  // outcome that did not continue would leave the player without a working button. Only the
  // success callback stamps the time, so a failed interstitial does not start a new pause.
  ads->ShowInterstitial(eng::IfAlive(this,
                                     [this] {
                                       DuzeDataController::SetAdLastSeen();
                                       ContinueByType();
                                     }),
                        eng::IfAlive(this, [this] {
                          ShowMessage("error_occured");
                          ContinueByType();
                        }));
}

// Any value but kExit leads to the galaxy map, including the initial 0.
void LevelEndGUIController::ContinueByType() {
  if (continueType == kExit)
    ContinueOnExitButton();
  else
    ContinueOnGalaxyButton();
}

void LevelEndGUIController::LoadGalaxy() {
  StartRoutine(FadeController::FadeAndLoadScene(FadeController::FadeDirection::In, "galaxy"));
}

void LevelEndGUIController::ContinueOnGalaxyButton() {
  if (IsEndGameLevel(LevelName())) StartEndGame();
  LoadGalaxy();
}

// Tries to go straight to the next level and falls back to the galaxy map when an upgrade, dialog
// or tutorial is pending, crystals are lacking or the next scene does not exist.
void LevelEndGUIController::ContinueOnExitButton() {
  const std::string level = LevelName();
  if (IsEndGameLevel(level)) {
    StartEndGame();
    LoadGalaxy();
    return;
  }
  // The level after the one played.
  const std::string next =
      AppController::PLANET_LEVEL_PREFIX + "_" + std::to_string(AppController::PLAY_LEVEL + 1);
  // A next level that is no milestone passes at once. For a milestone the collected value must
  // reach the requirement: with 120 required, 120 collected passes and 119 fails.
  const bool crystalsSuffice =
      !_helperFunctions.CheckIfLevelIsMilestone(next) ||
      !(FathershipProgressDataController::GetFathershipProgressMilestoneRequiredCrystalCountForLevel(next) >
        static_cast<float>(DuzeDataController::GetCollectedMineralVal()));
  const bool nothingPending =
      AppController::SHOW_DIALOG_NUMBER <= 0 && !AppController::CAN_SHOW_FATHERSHIP_UPGRADE &&
      !_helperFunctions.IsFathershipUpgradeAvailable() && !AppController::SHOW_TUTORIAL_UPGRADE;
  if (!(crystalsSuffice && IsSceneNameExist(next) && nothingPending)) {
    LoadGalaxy();
    return;
  }
  AppController::PLANET_SELECTED_LEVEL_ID += 1;
  eng::AudioManager& audio = eng::AudioManager::Current();
  audio.StopAllSounds();
  audio.StopAllLoops(true);
  audio.StopMusic();
  StartRoutine(FadeController::FadeAndStartLevel(FadeController::FadeDirection::In, false));
}

bool LevelEndGUIController::IsSceneNameExist(std::string_view sceneName) const {
  const eng::SceneRegistry& scenes = eng::World::Require().scenes();
  for (int i = 0; i < scenes.count(); ++i) {
    std::string_view name = scenes.NameAt(i);
    // The folder goes first, so that a dot in a folder name cannot cut the result short:
    // "v1.2/Ruin_4.scene" becomes "Ruin_4.scene" and then "Ruin_4".
    if (const size_t slash = name.find_last_of('/'); slash != std::string_view::npos)
      name.remove_prefix(slash + 1);
    if (const size_t dot = name.find_last_of('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    if (name == sceneName) return true;
  }
  return false;
}

// Keeps the minerals of this run but does not call SetLevelCompleted, so restarting does not
// record the level as completed.
void LevelEndGUIController::OnRestartButton() {
  if (!BeginLeaving()) return;
  PlayButtonHit();
  SaveCollectedMineralCount();
  DuzeDataController::SaveData(false);
  PrepareFade();
  StartRoutine(FadeController::FadeAndLoadScene(FadeController::FadeDirection::In, LevelName()));
}

void LevelEndGUIController::OnShopButton() { OpenHangar(true); }

void LevelEndGUIController::OnUpgradeButton() { OpenHangar(false); }

// Raises leaving_ itself instead of calling BeginLeaving, because the flag may go up only once the
// level manager is found: without one the menu stays open and its buttons must keep working.
void LevelEndGUIController::OpenHangar(bool shop) {
  if (leaving_) return;
  PlayButtonHit();
  const eng::Ref<GameHandler> levelManager = GameHandler::Find();
  if (!levelManager) return;
  leaving_ = true;
  if (PanelHerpElement) PanelHerpElement->hide();
  if (levelManager->LevelEndGUI) levelManager->LevelEndGUI->SetActive(false);
  if (!levelManager->UpgradeGUI) return;
  levelManager->UpgradeGUI->SetActive(true);
  const eng::Ref<UpgradeGUI> hangar = levelManager->UpgradeGUI->GetComponent<UpgradeGUI>();
  if (!hangar) return;
  hangar->defaultTabType = shop ? UpgradeGUI::UpgradeTabType::Shop : UpgradeGUI::UpgradeTabType::Upgrade;
  hangar->isFromLevelEnd = true;
  hangar->SetupEndPanel(true, false);
}

void LevelEndGUIController::ShowMessage(const char* key) {
  if (!MessageGUI) return;
  MessageGUI->sceneObject()->SetActive(true);
  MessageGUI->SetupMessagePanel(LanguageController::GetStringForKey(key), true);
}

}  // namespace game
