#pragma once
// The level manager: the component on the scene object "GameHandler" of every level. At the
// start it sets the level up (sound, ship, ores, saved-state identifiers, crystals, missions,
// level type, path-finding grid, music, analytics); every frame it flies the ship out of the
// first mothership, drives the HUD buttons and mission counters, the music by distance and the
// fight music. Other components find it by the object's name and use its screen roots.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "creatures/WormBossLevelController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/HandleType.h"
#include "engine/math/Random.h"
#include "engine/meta/TypeOf.h"
#include "engine/routine/Invokable.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/MissionItem.h"
#include "game/ObjectiveCompletedController.h"
#include "screens/MineralPointer.h"
#include "uitools/HerpElement.h"

namespace game {

class CameraFollow;
class FoVController;
class Boundaries;
class Duze;

class GameHandler final : public eng::Behaviour {
 public:
  enum class LevelType : int32_t { Regular = 0, Worm = 1, Desert = 2, EndGame = 3 };

  // Records without users.
  struct LevelRobitAmount {
    int32_t LevelNum = 0;
    int32_t RobitAmount = 0;
  };
  struct ExchangeableMineral {
    eng::Ref<eng::SceneObject> Mineral;
    int32_t RobitAmount = 0;
  };

  // --- references set in the scene ---
  eng::Ref<MineralPointer> mineralPointer;
  eng::Ref<eng::SceneObject> firstMothership;
  eng::Ref<eng::SceneObject> lastMothership;
  eng::Ref<eng::SceneObject> MainCamera;
  eng::Ref<eng::CanvasScaler> _UICanvasScaler;
  eng::Ref<eng::CanvasScaler> _CanvasScaler;
  eng::Ref<eng::AudioListener> AudioListenerMC;
  // Screen roots.
  eng::Ref<eng::SceneObject> IngameGUI;
  eng::Ref<eng::SceneObject> PauseGUI;
  eng::Ref<eng::SceneObject> LevelEndResultGUI;
  eng::Ref<eng::SceneObject> LevelEndGUI;
  eng::Ref<eng::SceneObject> ControllerGUI;
  eng::Ref<eng::SceneObject> BossFightControllerGUI;
  eng::Ref<eng::SceneObject> TutorialGUI;
  eng::Ref<eng::SceneObject> AlienTutorialGUI;
  eng::Ref<eng::SceneObject> MotherShipConversationGUI;
  eng::Ref<eng::SceneObject> SquidblobDialogGUI;
  eng::Ref<eng::SceneObject> WaspQueenDialogGUI;
  eng::Ref<eng::SceneObject> UpgradeGUI;
  // Controls.
  eng::Ref<eng::SceneObject> Joystick;
  eng::Ref<eng::SceneObject> ShootJoystick;
  eng::Ref<eng::SceneObject> GrabReleaseButton;
  eng::Ref<eng::SceneObject> WeaponButton;
  eng::Ref<eng::SceneObject> PauseButton;
  eng::Ref<vexa::HerpElement> PauseButtonHe;
  eng::Ref<eng::SceneObject> EnergyButton;
  eng::Ref<vexa::HerpElement> EnergyButtonHe;
  eng::Ref<eng::SceneObject> RepairKitButton;
  eng::Ref<vexa::HerpElement> RepairKitButtonHe;
  eng::Ref<eng::SceneObject> ShieldButton;
  eng::Ref<vexa::HerpElement> ShieldButtonHe;
  eng::Ref<eng::SceneObject> ConnectorControlButton;
  // Where the ship starts and restarts.
  eng::Ref<eng::Transform> DuzeStartPos;
  eng::Ref<eng::Transform> DuzeRestartPos;
  // Full-screen image of the fades.
  eng::Ref<eng::Image> FadeImage;
  LevelType levelType = LevelType::Regular;
  bool hideWeaponButton = false;
  eng::Ref<WormBossLevelController> _WormBossLevelController;
  eng::Ref<vexa::HerpElement> ObjectCompletedHe;
  eng::Ref<ObjectiveCompletedController> ObjectCompleted;
  eng::Ref<eng::SceneObject> CallMothershipButton;
  eng::Ref<eng::SceneObject> CallMothershipCountdownButton;
  eng::Ref<eng::SceneObject> WormBossEndTriggerGo;
  // Set by a trigger (or the scene): open the move tutorial once the intro flight is over.
  bool ShowMoveTutorialIfReady = false;
  ENG_STORED(GameHandler, eng::Behaviour, mineralPointer, firstMothership, lastMothership, MainCamera,
             _UICanvasScaler, _CanvasScaler, AudioListenerMC, IngameGUI, PauseGUI, LevelEndResultGUI,
             LevelEndGUI, ControllerGUI, BossFightControllerGUI, TutorialGUI, AlienTutorialGUI,
             MotherShipConversationGUI, SquidblobDialogGUI, WaspQueenDialogGUI, UpgradeGUI, Joystick,
             ShootJoystick, GrabReleaseButton, WeaponButton, PauseButton, PauseButtonHe, EnergyButton,
             EnergyButtonHe, RepairKitButton, RepairKitButtonHe, ShieldButton, ShieldButtonHe,
             ConnectorControlButton, DuzeStartPos, DuzeRestartPos, FadeImage, levelType, hideWeaponButton,
             _WormBossLevelController, ObjectCompletedHe, ObjectCompleted, CallMothershipButton,
             CallMothershipCountdownButton, WormBossEndTriggerGo, ShowMoveTutorialIfReady)
  ENG_INVOKABLE(GameHandler, eng::Behaviour, StartOverheat, ChangeOverheatValue, CoolDownDuze)

  // --- state ---
  // The ores spawned at the start.
  std::vector<eng::Ref<eng::SceneObject>> SelectedExchangeableMinerals;
  int32_t infectedWaspNestCount = 0;
  // Mission rows; absent when not created (before the tutorial is complete).
  eng::Ref<MissionItem> collectCrystalMission;
  eng::Ref<MissionItem> collectOresMission;
  eng::Ref<MissionItem> clearedWaspNestMission;
  eng::Ref<MissionItem> alienMissionItem;
  eng::Ref<MissionItem> motherMissionItem;
  // Overheat change per tick, set by the hot and cold zones.
  float coldHeatChangeVal = 0.f;
  float GrabButtonDefYPos = 0.f;
  int32_t currCrystalValTotal = 0;
  std::string levelPrefix;
  bool tutorialCompleted = false;
  eng::AudioSource wormBossSoundLoop;
  eng::Ref<CameraFollow> cameraFollow;
  eng::Ref<FoVController> foVController;
  eng::Ref<Boundaries> boundaries;
  bool finishedIntroMove = false;
  bool shouldPlayIntroMove = false;
  float introSpeed = 1.f;
  float inFightTime = 0.f;
  bool wasInFight = false;

  // One shared generator, seeded from the engine's monotonic clock, behind syncLock.
  static eng::Random& random();
  static inline std::mutex syncLock;

  // --- set-up ---
  // min + the shared generator's next value in [0, 1) x (max - min).
  [[nodiscard]] static float RandomNumber(float min, float max);
  // Builds and scans the grid graph between the first and last motherships.
  void SetUpPathSearch();
  // Rescans the path-finding graphs; nothing calls it.
  void ScanForPath();
  // Fades the full-screen image out from the planet's colour.
  eng::Routine FadeOut();
  // true: the camera may follow and the boundaries use the current screen; false: back to the
  // ship with the default smoothing and fixed boundaries, boss-fight view off.
  void UpdateCamera(bool followBoss);
  void StartOrContinueMainMusic(const std::string& sceneName);
  void CreatePlanetStartedAnalytics(const std::string& planetName);
  void CreateLevelStartedAnalytics(const std::string& levelName);
  // Starts the engine services and analytics, then sends both events; nothing calls it.
  void SetUpEngineServices(int32_t levelNum);
  // One laser shot of the ship; nothing calls it.
  void AutoShootLaserGun();

  // --- per frame and HUD controls ---
  void EnableCallMothershipButtonIfNeeded();
  void ChangeButtonsState(bool state);
  // Left- or right-handed layout of the controls.
  void ChangeButtonsPosition();
  void ChangePauseButtonState(bool state);
  // Camera and ship bounds between the motherships, or none.
  void ChangeCameraBounds(bool noBounds);
  void CheckLastMotherShipDistance();
  void CheckWormBossEndDistance();
  void CheckIfInFight();
  // Heating every 0.5 s of scaled time (cooling stopped).
  void StartOverheat();
  // Stops heating; with true starts cooling every 0.5 s.
  void CancelOverheat(bool coolDownDuze);
  void ChangeOverheatValue();
  void CoolDownDuze();
  // Screen switches.
  void ShowPauseGUI();
  void ShowTutorialGUI();
  void ShowAlienTutorialGUI();
  void ShowMotherShipConversationGUI();
  void ShowSquidblobDialogGUI();
  void ShowWaspQueenDialogGUI();

  static void ResetForTests();

  // --- level end ---
  // The level manager of the loaded level: the component on the active object "GameHandler";
  // absent when there is none.
  [[nodiscard]] static eng::Ref<GameHandler> Find();

 protected:
  void OnStarted() override;
  void Tick() override;

 private:
  // Set-up steps.
  void FitScreen();
  void ApplySoundSettings();
  void SetUpByLevelType();
  void CountCrystals(const std::string& levelName);
  void SpawnOres(const std::string& levelName);
  void AssignWaspNestIdentifiers(const std::string& levelName);
  void AssignCollectableIdentifiers(const std::string& levelName);
  void AttachCrystalPointers();
  void CreateMissions();
  void CreateGravityIndicators();
  void DecideLevelType();
  // Frame steps.
  void IntroFlight();
  void UpdateCrystalPointers();
  void UpdateMissionCounters();

  // The mission counters' denominator (crystal value of the scene's crystals at the start).
  int32_t crystalValueAtStart_ = 0;
  // The move tutorial has been set up for the current raising of ShowMoveTutorialIfReady.
  bool moveTutorialOpened_ = false;
};

ENG_ENUM(GameHandler::LevelType, "GameHandler.LevelType", Regular, Worm, Desert, EndGame)

inline eng::Ref<GameHandler> GameHandler::Find() {
  const eng::Ref<eng::SceneObject> holder = eng::World::Require().Find("GameHandler");
  return holder ? holder->GetComponent<GameHandler>() : eng::Ref<GameHandler>();
}

}  // namespace game
