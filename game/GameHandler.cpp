// The level manager's set-up.
#include "game/GameHandler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "core/VexaLogger.h"
#include "creatures/WaspNestController.h"
#include "creatures/WaspNestUniqueID.h"
#include "creatures/WormBossController.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioManager.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/Pathfinding.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Resources.h"
#include "engine/platform/TextAsset.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/services/EngineServices.h"
#include "engine/text/CaseMap.h"
#include "game/AppController.h"
#include "game/ConstantsDataController.h"
#include "game/DuzeDataController.h"
#include "game/EditorGameLevelSetting.h"
#include "game/ExchangeableMineralDataController.h"
#include "game/FadeController.h"
#include "game/LevelSettingsDataController.h"
#include "game/LocalizedText.h"
#include "player/Duze.h"
#include "player/Manipulatable.h"
#include "player/ShootController.h"
#include "player/WeaponController.h"
#include "screens/IngameGUIController.h"
#include "world/Boundaries.h"
#include "world/CameraFollow.h"
#include "world/FoVController.h"
#include "world/MineralSettings.h"
#include "world/MusicController.h"
#include "world/PointerAttach.h"
#include "world/Sounds.h"
#include "world/UniqueID.h"
#include "world/VibrationManager.h"

namespace game {

namespace {

// Empty until random() first needs it and again after ResetForTests.
std::optional<eng::Random> sharedRandom;

// Screens narrower than this match the canvas width, wider ones its height.
constexpr float kWideAspect = 1.7f;
// The grid between the motherships.
constexpr float kGridNodeSize = 0.3f;
// Counted in nodes: 48 x 0.3 makes the grid 14.4 units high.
constexpr int32_t kGridDepth = 48;
// Nodes taken off the width, which leaves the grid 10 x 0.3 = 3 units shorter than the gap between
// the motherships.
constexpr int32_t kGridMargin = 10;
constexpr float kGridCollisionDiameter = 1.2f;

// Every T on an active object, by ascending sibling index (equal indices keep the engine's
// creation order, the same at every start), numbered from 1 as stem + n; then `each` on it.
template <class T, class F>
void GiveIdentifiers(const std::string& stem, F&& each) {
  // The list is complete and sorted before `each` runs, so a callback that switches objects off
  // cannot shift the numbers of those after it.
  std::vector<eng::Ref<T>> found = eng::World::Require().FindObjectsOfType<T>();
  std::stable_sort(found.begin(), found.end(), [](const eng::Ref<T>& a, const eng::Ref<T>& b) {
    return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
  });
  int n = 1;
  for (const eng::Ref<T>& c : found) {
    // The identifier is set before the callback because the callbacks look up saved state by it.
    // The stem "Desert_3_wn_" yields "Desert_3_wn_1", "Desert_3_wn_2" and so on; changing the
    // order or the stem would detach existing saves from their objects.
    c->_uniqueID = stem + std::to_string(n++);
    each(c);
  }
}

eng::Ref<IngameGUIController> Hud() {
  // The scene search covers a start in which the HUD's singleton is not initialised yet.
  if (IngameGUIController::Initialized()) return IngameGUIController::Instance();
  return eng::World::Require().FindObjectOfType<IngameGUIController>(true);
}

int32_t SumOfMineralValues(const std::vector<eng::Ref<eng::SceneObject>>& minerals) {
  int32_t sum = 0;
  for (const eng::Ref<eng::SceneObject>& m : minerals) {
    // Objects without MineralSettings add nothing, so the sum can be 0 even when the list is not
    // empty.
    if (eng::Ref<MineralSettings> settings = m->GetComponent<MineralSettings>())
      sum += settings->MineralValue;
  }
  return sum;
}

// The ore records of the "Minerals" folder (its "MineralData_" files; the ore templates live
// beside them). Unreadable records and records that would never fill the level are skipped.
std::vector<ExchangeableMineralData> UsableMineralRecords() {
  std::vector<ExchangeableMineralData> records;
  for (const std::shared_ptr<const eng::TextAsset>& asset : eng::Resources::LoadAll("Minerals")) {
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    if (!asset || asset->name().rfind("MineralData_", 0) != 0) continue;
    // Caught per record, so one unreadable file costs only itself and the level still starts.
    try {
      ExchangeableMineralData record = ExchangeableMineralDataController::GetExchangeableMinerals(*asset);
      // SpawnOres adds this value to its total until a limit is met; zero or less could keep that
      // loop running for ever.
      if (record.RobitValue <= 0) {
        VexaLogger::LogWarning("Mineral record " + asset->path() + " has no positive RobitValue; skipped");
        continue;
      }
      records.push_back(std::move(record));
    } catch (const std::exception& e) {
      VexaLogger::LogWarning("Mineral record " + asset->path() + " does not read: " + e.what());
    }
  }
  return records;
}

}  // namespace

// Takes no lock itself: callers on several threads must hold syncLock around the call and the
// draw, as RandomNumber does.
eng::Random& GameHandler::random() {
  if (!sharedRandom) sharedRandom = eng::Random::TimeSeeded();
  return *sharedRandom;
}

float GameHandler::RandomNumber(float min, float max) {
  // Covers both the first seeding and the draw. A draw of 0.5 between 5 and 18 gives 0.5 x 13 + 5
  // = 11.5.
  std::lock_guard<std::mutex> lock(syncLock);
  return random().value() * (max - min) + min;
}

// The numbered order matters. The camera and boundary references must exist before step 7 uses
// them, and the level name before the steps that key saved data by it. Crystals are summed at step
// 10, before step 13 switches off collected items, and gathered again at step 15. Missions need
// the nest count, ores and crystal totals of steps 9, 11 and 15, and the path grid needs both
// motherships, from step 14 and from the scene or step 11.
void GameHandler::OnStarted() {
  FitScreen();                                                       // 1
  (void)vexa::EngineJsonLoader<EditorGameLevelSetting>::Instance();  // 2
  ApplySoundSettings();                                              // 3
  // The prefix and number form the key for settings and saved data: "Desert" and 3 give
  // "Desert_3".
  levelPrefix = AppController::PLANET_LEVEL_PREFIX;                  // 4
  const int32_t levelNumber = AppController::PLAY_LEVEL;
  const std::string levelName = levelPrefix + "_" + std::to_string(levelNumber);
  // 5
  if (GrabReleaseButton) GrabButtonDefYPos = GrabReleaseButton->transform()->position().y;
  if (ConnectorControlButton) ConnectorControlButton->SetActive(false);
  if (MainCamera) {
    cameraFollow = MainCamera->GetComponent<CameraFollow>();
    foVController = MainCamera->GetComponent<FoVController>();
  }
  const eng::Ref<Duze>& ship = Duze::Instance();
  if (ship) boundaries = ship->GetComponent<Boundaries>();
  // 6
  if (ship) ship->StopDuzeMovement = true;
  Duze::SetMineralNearbyCounterDefault();
  DuzeDataController::UpdateRunLevelID();
  tutorialCompleted = DuzeDataController::GetCompleteTutorial();
  SetUpByLevelType();  // 7
  // 8
  if (eng::text::ToLowerInvariant(levelPrefix) == "vulcan")
    (void)eng::AudioManager::Current().PlaySoundLoop(static_cast<int32_t>(Sounds::lava_bubbling_environment));
  // Counted before step 12 clears the nests that the saved state marks as cleared; CreateMissions
  // uses it to decide on the nest mission.
  infectedWaspNestCount =
      static_cast<int32_t>(eng::World::Require().FindObjectsWithTag("InfectedWaspNest").size());  // 9
  CountCrystals(levelName);                                                                       // 10
  SpawnOres(levelName);                                                                           // 11
  AssignWaspNestIdentifiers(levelName);                                                           // 12
  AssignCollectableIdentifiers(levelName);                                                        // 13
  // 14
  firstMothership = Duze::GetMotherShipOnLevel("first");
  eng::Animation::PlayOn(firstMothership, "mothership_arrive");
  AttachCrystalPointers();                // 15
  CreateMissions();                       // 16
  CreateGravityIndicators();              // 17
  DecideLevelType();                      // 18
  SetUpPathSearch();                      // 19
  StartOrContinueMainMusic(levelPrefix);  // 20
  // 21
  if (levelNumber == 0) CreatePlanetStartedAnalytics(levelPrefix);
  CreateLevelStartedAnalytics(levelName);
}

void GameHandler::FitScreen() {
  const eng::Ref<eng::Camera> camera = eng::Camera::main();
  if (!camera) return;
  // A 4:3 screen (1.33) gets 0 and follows the width; a 16:9 screen (1.78) gets 1 and follows the
  // height.
  const float match = camera->aspect() < kWideAspect ? 0.f : 1.f;
  if (_UICanvasScaler) _UICanvasScaler->matchWidthOrHeight = match;
  if (_CanvasScaler) _CanvasScaler->matchWidthOrHeight = match;
}

void GameHandler::ApplySoundSettings() {
  const float sound = DuzeDataController::GetSoundVolume();
  eng::AudioListener::SetVolume(sound);
  eng::AudioManager& audio = eng::AudioManager::Current();
  audio.SetSoundVolume(sound);
  audio.SetMusicVolume(DuzeDataController::GetMusicVolume());
  VibrationManager::IsEnabled(DuzeDataController::GetCurrentVibration());
}

void GameHandler::SetUpByLevelType() {
  const eng::Ref<Duze>& ship = Duze::Instance();
  // This sees the level type as set in the scene, since DecideLevelType may change it only later.
  // Regular and Desert levels both take the default branch, the only one that starts the fade
  // here.
  switch (levelType) {
    case LevelType::EndGame: {
      UpdateCamera(true);
      if (ship) ship->isAutoShootEndGame = false;
      eng::Ref<WeaponController> weapons =
          WeaponButton ? WeaponButton->GetComponent<WeaponController>() : eng::Ref<WeaponController>();
      // The button may be unset or carry no WeaponController, so the scene is searched before
      // giving up on the laser gun.
      if (!weapons) weapons = eng::World::Require().FindObjectOfType<WeaponController>();
      if (weapons) weapons->PullLaserGun();
      break;
    }
    case LevelType::Worm:
      wormBossSoundLoop =
          eng::AudioManager::Current().PlaySoundLoop(static_cast<int32_t>(Sounds::large_debris_loop));
      // Both conditions are needed to skip the ship's start pose: without a boss level controller,
      // even a modified restart goes through the else branch.
      if (_WormBossLevelController && AppController::IS_MODIFIED_LEVEL_RESTART) {
        _WormBossLevelController->WormFinish(0.1f);
      } else {
        if (DuzeStartPos) {
          const eng::Vector3 p = DuzeStartPos->position();
          // Only x is absolute; y drops by 2 and z is kept, so a start at (1, 3, 0) becomes (-5.8,
          // 1, 0).
          DuzeStartPos->SetPosition({-5.8f, p.y - 2.f, p.z});
        }
        if (ship) {
          if (ship->duzeAnimator) {
            ship->duzeAnimator->Rebind();
            ship->duzeAnimator->Play("Moving Layer.death_generic_Reversed", 1);
          }
          ship->transform()->SetRotation(eng::Quaternion::Euler(0.f, 0.f, -180.f));
        }
      }
      break;
    default:
      if (ship) ship->isAutoShootEndGame = false;
      StartRoutine("FadeOut", FadeOut());
      break;
  }
}

void GameHandler::CountCrystals(const std::string& levelName) {
  const std::vector<eng::Ref<eng::SceneObject>> crystals =
      eng::World::Require().FindObjectsWithTag("Mineral");
  const int32_t count = static_cast<int32_t>(crystals.size());
  crystalValueAtStart_ = SumOfMineralValues(crystals);
  // Writes only when the scene holds more crystals than recorded: with 12 stored, finding 9
  // changes nothing, while finding 15 stores the new count.
  if (DuzeDataController::GetLevelMaxMineralCount(levelName) < count)
    DuzeDataController::AddLevelMaxMineralCount(levelName, count);
  // The sum only decides whether the level has crystal value at all; the amount stored comes from
  // the constant named after the level, rounded to an integer.
  if (crystalValueAtStart_ >= 1) {
    DuzeDataController::AddLevelMaxMineralVal(
        levelName, eng::Mathf::RoundToInt(ConstantsDataController::GetConstant(levelName)));
  }
}

void GameHandler::SpawnOres(const std::string& levelName) {
  const std::optional<LevelSettingsData> settings = LevelSettingsDataController::GetLevelSettings(levelName);
  // A level without settings gets no ores, and the steps below, including the look-up of the last
  // mothership, are skipped.
  if (!settings) return;
  std::vector<ExchangeableMineralData> records = UsableMineralRecords();
  SelectedExchangeableMinerals.clear();
  int32_t total = 0;
  // Draws with repetition until the limit is met. With a limit of 100, draws worth 50, 30 and 30
  // end at 110, because 80 was still short. Each pass either raises the total by a positive value
  // or removes a record, so the loop ends.
  while (total < settings->LevelMineralMaxAmount && !records.empty()) {
    const int32_t pick = eng::Random::Shared().Range(0, static_cast<int32_t>(records.size()));
    // A reference into the vector: the erase below invalidates it, so that branch must move
    // straight on to the next draw.
    const ExchangeableMineralData& record = records[static_cast<size_t>(pick)];
    const std::string path = "Minerals/" + record.Name;
    eng::Ref<eng::SceneObject> ore = eng::World::Require().InstantiateTemplate(path, transform());
    if (!ore) {
      // A record without its template is dropped, so the loop still ends.
      VexaLogger::LogWarning("No ore template " + path + "; its record is skipped");
      records.erase(records.begin() + pick);
      continue;
    }
    if (eng::Ref<MineralSettings> ms = ore->GetComponent<MineralSettings>())
      ms->RobitValue = record.RobitValue;
    SelectedExchangeableMinerals.push_back(ore);
    total += record.RobitValue;  // the last ore may overshoot
  }
  eng::Ref<eng::SceneObject> last = Duze::GetMotherShipOnLevel("last");
  // On a worm level, or without a last mothership, the ores stay where their template put them and
  // lastMothership keeps the value set in the scene.
  if (!last || levelType == LevelType::Worm) return;
  lastMothership = last;
  const float lastX = last->transform()->position().x;
  for (const eng::Ref<eng::SceneObject>& ore : SelectedExchangeableMinerals) {
    if (eng::Ref<eng::Rigidbody2D> body = ore->GetComponent<eng::Rigidbody2D>()) body->SetGravityScale(0.2f);
    // Spreads the ores between x = 5 and 2 units short of the last mothership: with lastX at 60, x
    // falls between 5 and 58. They start at height 20, and the reduced gravity scale slows their
    // fall.
    ore->transform()->SetLocalPosition({RandomNumber(5.f, lastX - 2.f), 20.f, -0.12f});
  }
}

void GameHandler::AssignWaspNestIdentifiers(const std::string& levelName) {
  // The "wn" part keeps nest identifiers apart from those of collectables: "Desert_3_wn_1" against
  // "Desert_3_1".
  GiveIdentifiers<WaspNestUniqueID>(levelName + "_wn_", [](const eng::Ref<WaspNestUniqueID>& nest) {
    // The saved state is asked by the identifier just given; nests not recorded as cleared are
    // left as they are.
    if (!DuzeDataController::IsClearedWaspNest(nest->_uniqueID)) return;
    if (eng::Ref<WaspNestController> controller = nest->GetComponent<WaspNestController>())
      controller->ClearNestWithoutAttack();
  });
}

void GameHandler::AssignCollectableIdentifiers(const std::string& levelName) {
  GiveIdentifiers<UniqueID>(levelName + "_", [](const eng::Ref<UniqueID>& item) {
    // Switches off what the player took in an earlier run, so that it cannot be collected twice.
    if (DuzeDataController::IsObjectPickedUp(item->_uniqueID)) item->sceneObject()->SetActive(false);
  });
}

void GameHandler::AttachCrystalPointers() {
  const std::vector<eng::Ref<eng::SceneObject>> crystals =
      eng::World::Require().FindObjectsWithTag("Mineral");
  // These counters are static and would otherwise carry over from the level played before.
  Duze::mineralCount = 0;
  Duze::maxMineralCount = static_cast<int32_t>(crystals.size());
  currCrystalValTotal = SumOfMineralValues(crystals);
  // Pointers are optional, but the totals around this block are set either way because the
  // missions depend on them.
  if (mineralPointer) {
    for (const eng::Ref<eng::SceneObject>& crystal : crystals) {
      const eng::Vector3 p = crystal->transform()->localPosition();
      // The pointer takes the crystal's local x and y with z flattened to 0; the attached
      // component then holds the shared pointer for its crystal.
      std::shared_ptr<MineralPointer::MineralPoint> pointer = mineralPointer->CreatePointer({p.x, p.y, 0.f});
      eng::Ref<PointerAttach> attach = crystal->AddComponent<PointerAttach>();
      attach->MineralPointerSceneObject = std::move(pointer);
    }
  }
  Duze::maxMineralVal = currCrystalValTotal;
}

void GameHandler::CreateMissions() {
  const eng::Ref<IngameGUIController> hud = Hud();
  if (!hud) return;
  // The mission text names the total summed at step 15, whereas the counter's denominator is the
  // sum from step 10, taken before collected items were switched off.
  if (Duze::maxMineralCount > 0) {
    auto text = std::make_shared<LocalizedText>("mission_collect_crystals");
    text->Replace("NUMBER_PLACEHOLDER", std::to_string(currCrystalValTotal));
    collectCrystalMission = hud->CreateMissionItem(MissionItem::MissionTypes::Main, text, 50, "mineral",
                                                   "0/" + std::to_string(crystalValueAtStart_), "");
  }
  if (infectedWaspNestCount > 0) {
    // The constant is rounded for display, so 79.6 would be shown as 80.
    const int32_t percent =
        eng::Mathf::RoundToInt(ConstantsDataController::GetConstant("clear_wasp_nest_percent"));
    auto text = std::make_shared<LocalizedText>("mission_clear_wasp_nest");
    text->Replace("PERC_PLACEHOLDER", std::to_string(percent));
    clearedWaspNestMission =
        hud->CreateMissionItem(MissionItem::MissionTypes::Main, text, 55, "wasp_nest", "0%", "");
    eng::Animation::PlayOn(lastMothership, "mothership_stuck_close_door");
  }
  // Depends on SpawnOres having run; a level where no ore was spawned gets no side mission.
  if (!SelectedExchangeableMinerals.empty()) {
    auto text = std::make_shared<LocalizedText>("mission_collect_ores");
    collectOresMission = hud->CreateMissionItem(MissionItem::MissionTypes::Side, text, 50, "robit", "0", "");
  }
}

void GameHandler::CreateGravityIndicators() {
  eng::World& world = eng::World::Require();
  for (const eng::Ref<Manipulatable>& m : world.FindObjectsOfType<Manipulatable>()) {
    eng::Ref<eng::SceneObject> indicator = world.InstantiateTemplate("Beam_Muzzle_Effect", m->transform());
    // Without the template the object simply keeps its GravityReadyIndicator as it was.
    if (!indicator) continue;
    // GravityGlowPosition is optional; the object's own position stands in for it.
    const eng::Transform* at = m->GravityGlowPosition ? m->GravityGlowPosition.get() : m->transform();
    indicator->transform()->SetPosition(at->position());
    indicator->transform()->SetLocalScale({0.2f, 0.2f, 0.2f});
    m->GravityReadyIndicator = indicator;
    // Starts hidden; the reference stored on the object is what lets other code show it later.
    indicator->SetActive(false);
  }
}

void GameHandler::DecideLevelType() {
  // Worm levels on these planets keep their type, since turning them into Desert would lose the
  // boss set-up's distinction.
  if ((levelPrefix == "Desert" || levelPrefix == "Vulcan") && levelType != LevelType::Worm)
    levelType = LevelType::Desert;
  // Levels marked Desert in the scene count too. A worm boss in the scene rules out heating, and
  // the other branch then stops it without starting to cool. The delayed call goes by name, so
  // StartOverheat must stay in the ENG_INVOKABLE list.
  if (levelType == LevelType::Desert && !eng::World::Require().FindObjectOfType<WormBossController>())
    Invoke("StartOverheat", 6.f);
  else
    CancelOverheat(false);
}

void GameHandler::SetUpPathSearch() {
  eng::GridGraph& grid = eng::Pathfinding::active().AddGridGraph();
  grid.is2D = true;
  grid.cutCorners = false;
  grid.collision.diameter = kGridCollisionDiameter;
  // -1 has all bits set, so the collision test takes in every layer.
  grid.collision.mask = -1;
  // The graph has been added by now but stays without dimensions and unscanned when either
  // mothership is missing.
  if (!firstMothership || !lastMothership) return;
  const float firstX = firstMothership->transform()->position().x;
  const float length = lastMothership->transform()->position().x - firstX;
  // Motherships closer than the margin would give no grid at all: keep one node.
  const int32_t width = std::max(eng::Mathf::RoundToInt(length / kGridNodeSize) - kGridMargin, 1);
  grid.SetDimensions(width, kGridDepth, kGridNodeSize);
  // With the motherships at -5 and 55, the length is 60 and the width 60 / 0.3 - 10 = 190 nodes;
  // the centre lies at 30 - 5 = 25, halfway between them. Size and centre must be set before the
  // scan, which works from them.
  grid.SetCenter({length * 0.5f - std::fabs(firstX), 0.f, 0.f});
  grid.Scan();
}

void GameHandler::ScanForPath() { eng::Pathfinding::active().Scan(); }

eng::Routine GameHandler::FadeOut() {
  if (!FadeImage) co_return;  // a level without a fade image simply shows
  FadeImage->sceneObject()->SetActive(true);
  FadeImage->SetColor(AppController::PLANET_COLOR);
  // Speed and target image are shared statics of FadeController, so they are set before Fade is
  // started.
  FadeController::fadeSpeed = 1.f;
  FadeController::fadeOutUIImage = FadeImage;
  co_yield FadeController::Fade(FadeController::FadeDirection::Out, false);
}

void GameHandler::UpdateCamera(bool followBoss) {
  // The boss branch returns early and leaves the smoothing, target and offset untouched; only a
  // call with false puts those back.
  if (followBoss) {
    if (cameraFollow) cameraFollow->canFollowPlayer = true;
    if (boundaries) boundaries->UseCurrentScreenBounds = true;
    return;
  }
  if (cameraFollow) {
    cameraFollow->smoothSpeed = 0.125f;
    if (const eng::Ref<Duze>& ship = Duze::Instance()) cameraFollow->CameraTarget = ship->GetTransform();
    cameraFollow->offset.x = 0.f;
  }
  if (boundaries) boundaries->UseCurrentScreenBounds = false;
  if (foVController) foVController->isBossFight = false;
}

void GameHandler::StartOrContinueMainMusic(const std::string& sceneName) {
  MusicController::StartOrContinueMainMusic(sceneName, -1.f);
}

void GameHandler::CreatePlanetStartedAnalytics(const std::string& planetName) {
  eng::EngineServices::Current().analytics().CustomData("startedPlanet", {{"planetName", planetName}});
}

void GameHandler::CreateLevelStartedAnalytics(const std::string& levelName) {
  eng::EngineServices::Current().analytics().CustomData("startedLevel", {{"levelName", levelName}});
}

void GameHandler::SetUpEngineServices(int32_t levelNum) {
  eng::EngineServices& services = eng::EngineServices::Current();
  // Initialisation is started only from the Uninitialized state and its result is not awaited, so
  // data collection is requested without knowing how it ended.
  if (services.state() == eng::EngineServices::State::Uninitialized) (void)services.InitializeAsync();
  services.analytics().StartDataCollection();
  // Relies on levelPrefix, which OnStarted fills in.
  if (levelNum == 0) CreatePlanetStartedAnalytics(levelPrefix);
  CreateLevelStartedAnalytics(levelPrefix + "_" + std::to_string(levelNum));
}

void GameHandler::AutoShootLaserGun() {
  const eng::Ref<Duze>& ship = Duze::Instance();
  if (!ship) return;
  // Without a ship or its ShootController the call does nothing.
  if (eng::Ref<ShootController> shooter = ship->GetComponent<ShootController>())
    shooter->ShootLaser(false, {}, nullptr, false, true);
}

// The next use of random() seeds a new generator.
void GameHandler::ResetForTests() { sharedRandom.reset(); }

}  // namespace game
