#pragma once
// The level-end menu, on the level manager's LevelEndGUI: records the level as completed,
// saves the progress (locally, then to the cloud slot), may show an interstitial, and then
// continues to the next level of the planet or returns to the galaxy map; it also restarts the
// level and, once the shop and upgrade tutorials are done, opens the hangar's tabs.
//
// The fades run as routines of this component, so its panel (PanelHerpElement) sits on a child
// object: hiding the panel must not stop them. After one leaving handler has run the menu
// ignores its buttons until SetupEndPanel opens it again (the hangar returns through it).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/routine/Invokable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/HelperFunctions.h"
#include "screens/MessageGUIController.h"
#include "uitools/HerpElement.h"

namespace game {

class GameHandler;

class LevelEndGUIController final : public eng::Behaviour {
 public:
  // How the menu goes on after the advertisement gate.
  static constexpr int32_t kGalaxy = 1;
  static constexpr int32_t kExit = 2;
  // Seconds after the last interstitial before the next is due, and the completions needed.
  static constexpr double kInterstitialPauseSeconds = 300.0;
  static constexpr int32_t kCompletionsBeforeInterstitials = 4;

  // Set in the scene.
  eng::Ref<vexa::HerpElement> PanelHerpElement;
  eng::Ref<eng::Button> ContinueButton;
  eng::Ref<eng::Button> RestartButton;
  eng::Ref<eng::Button> ShopButton;
  eng::Ref<eng::Button> UpgradeButton;
  eng::Ref<eng::Button> ExitButton;
  eng::Ref<eng::Text> ContinueButtonText;
  eng::Ref<eng::Text> RestartButtonText;
  eng::Ref<eng::Text> ShopButtonText;
  eng::Ref<eng::Text> UpgradeButtonText;
  eng::Ref<eng::Text> ExitButtonText;
  // Not used by the code.
  eng::Ref<eng::SceneObject> ShopWarningSign;
  eng::Ref<eng::SceneObject> UpgradeWarningSign;
  eng::Ref<MessageGUIController> MessageGUI;

  // Copied from the results panel; not read.
  bool isReplayedLevel = false;
  HelperFunctions _helperFunctions;
  eng::Ref<GameHandler> gameHandler;
  // Positions of the upgrade, shop, exit, restart and continue buttons as the scene lays them
  // out, taken at creation; local to the buttons' common parent (the panel), so the panel's
  // show and hide animation does not displace them.
  eng::Vector3 pos1{};
  eng::Vector3 pos2{};
  eng::Vector3 pos3{};
  eng::Vector3 pos4{};
  eng::Vector3 pos5{};
  // kGalaxy after the galaxy handler, kExit after the exit handler.
  int32_t continueType = 0;

  ENG_STORED(LevelEndGUIController, eng::Behaviour, PanelHerpElement, ContinueButton, RestartButton,
             ShopButton, UpgradeButton, ExitButton, ContinueButtonText, RestartButtonText, ShopButtonText,
             UpgradeButtonText, ExitButtonText, ShopWarningSign, UpgradeWarningSign, MessageGUI)
  ENG_INVOKABLE(LevelEndGUIController, eng::Behaviour, SetupEndPanel, OnRestartButton, OnGalaxyButton,
                OnExitButton, OnShopButton, OnUpgradeButton)

  // Opens the menu; called by the results panel and by the hangar when it closes.
  void SetupEndPanel();
  // Bound to the menu's buttons (which button calls which is the scene's choice).
  void OnRestartButton();
  void OnGalaxyButton();
  void OnExitButton();
  void OnShopButton();
  void OnUpgradeButton();

  // The level's collection into the saved progress: mineral count and value of the level
  // (resetting the ship's tallies), then the picked-up and cleared-nest identifiers.
  void SaveCollectedMineralCount();
  // The level completed, the completion counted, the next planet unlocked.
  void SetLevelCompleted();
  // The common steps before leaving through the galaxy or exit handler.
  void PrepareToContinue();
  // Shows an interstitial when one is due, then goes on by continueType.
  void CheckForShowAd();
  void ContinueOnGalaxyButton();
  void ContinueOnExitButton();
  // A scene of that name (folder and extension ignored) is among the build's scenes.
  [[nodiscard]] bool IsSceneNameExist(std::string_view sceneName) const;

 protected:
  void OnCreated() override;

 private:
  // The level played: prefix, "_" and PLAY_LEVEL.
  [[nodiscard]] static std::string LevelName();
  // False (and nothing done) once a leaving handler has run.
  bool BeginLeaving();
  void PrepareFade();
  void ContinueByType();
  void LoadGalaxy();
  void ShowMessage(const char* key);
  void OpenHangar(bool shop);

  bool leaving_ = false;
};

}  // namespace game
