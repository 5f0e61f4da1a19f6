#pragma once
// DuzeData: the player's whole saved progress, one per installation. The storage manager keeps
// the live record and writes it as JSON to the documents file "DuzeData"; the same bytes are the
// cloud copy. Only DuzeDataController reads or writes the fields.
//
// Members are listed in file order. A member missing from a file keeps the constructor's value
// (0, false, empty), so old files without a list read; the controller fills lists as it goes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/meta/Describer.h"
#include "engine/time/DateTime.h"
#include "storagemanager/IOnCreateNew.h"
#include "storagemanager/IOnReBuild.h"

namespace game {

class DuzeData : public vexa::IOnCreateNew, public vexa::IOnReBuild {
 public:
  static constexpr int kStarSlots = 32;

  int32_t DUZE_BS_VERSION = 0;  // written, never set or read
  float MusicVolume = 0.f;
  float SoundVolume = 0.f;
  std::string SelectedLanguage;
  std::string SelectedControl;       // "rh" or "lh"
  std::string SelectedShootControl;  // "js", "ts" or "as"
  bool VibrationEnabled = false;
  bool AutoUseEnabled = false;
  int32_t MaxHealth = 0;
  int32_t HealthCost = 0;
  int32_t MaxStamina = 0;
  int32_t StaminaCost = 0;
  int32_t SciencePoint = 0;
  int32_t MineralCount = 0;
  int32_t RobitCount = 0;
  int32_t BackpackMax = 0;
  int32_t EnergyCellCount = 0;
  int32_t EnergyCellValue = 0;
  int32_t RepairKitCount = 0;
  int32_t RepairKitValue = 0;
  int32_t ShieldCount = 0;
  int32_t ShieldValue = 0;  // seconds
  int32_t PurchasedRepairKitCount = 0;
  int32_t PurchasedEnergyCellCount = 0;
  int32_t PurchasedShieldCount = 0;
  std::vector<std::string> PickedUpObjects;   // {Prefix}_{level}_{n}
  std::vector<std::string> ClearedWaspNests;  // {Prefix}_{level}_wn_{n}
  // Per-level entries "{level name}-{n}", the level name as in the scene name (Desert_12-14).
  std::vector<std::string> LevelMaxMineralCount;
  std::vector<std::string> LevelMaxMineralVal;
  std::vector<std::string> LevelMineralCount;
  std::vector<std::string> LevelMineralVal;
  int32_t TotalDeathCount = 0;
  std::string UserID;
  int32_t CompletedLevels = 0;  // completions, replays included; decides the cloud merge
  std::vector<std::string> CompletedLevelsForPlanet;  // "{prefix in lower case}_{n}"
  std::vector<int32_t> DiscoveredPlanetIdList;
  std::vector<int32_t> KnownPlanetIdList;
  int32_t SensorsLevel = 0;
  int32_t HullIntegrityLevel = 0;
  int32_t EnergyLevel = 0;
  int32_t EngineLevel = 0;
  int32_t LG_FirePower = 0;
  int32_t LG_FireRate = 0;
  int32_t LG_Cooldown = 0;
  int32_t LG_PowerSource = 0;
  int32_t GG_PowerSource = 0;
  bool CanUseMineralSensors = false;
  bool CanUseSmallerGun = false;
  bool CanUseLaserGun = false;
  bool CanUseGravityGun = false;
  bool CanUseSonicGun = false;
  bool HaveCompletedTutorial = false;
  bool CanUseShield = false;
  bool CanUseSpiderDroneGun = false;
  bool HaveCompletedUpgradeTutorial = false;
  bool HaveCompleteShopTutorial = false;
  std::vector<int32_t> StarCounts;  // kStarSlots entries in a new record
  bool HasSeenIntro = false;
  bool HasSeenOutro = false;
  std::vector<std::string> PurchasedItems;
  int32_t FathershipProgressLevel = 0;
  int32_t RunLevelID = 0;  // level starts since the record was made
  bool IsEndGameReached = false;
  bool IsNoAdPurchased = false;
  eng::DateTime AdLastSeen;  // local time of the last interstitial; tick 0 when never

  // Sets nothing: a record read from a file starts from these values.
  DuzeData() {}

  // A record made because no file could be read: a new identity and the starting values.
  void OnCreateNew() override;
  // After every load and replacement: grants at most one ability earned by completions.
  void OnReBuild() override;

  static void DescribeType(eng::meta::Describer<DuzeData>& d);
};

}  // namespace game
