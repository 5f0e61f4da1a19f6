/*
 * Gives a new progress record its starting values, grants abilities earned through completed
 * levels, and tells the engine's describer which fields belong to the record. A record begins with
 * the zeros of its member initialisers; after that its values come either from stored data or from
 * OnCreateNew. OnReBuild decides from the values the record holds at that moment, so they must be
 * in place before it runs. A new member therefore may need a line in both OnCreateNew and
 * DescribeType.
 */
#include "game/DuzeData.h"

#include "core/VexaLogger.h"
#include "engine/time/Guid.h"

namespace game {

namespace {
const char* Flag(bool value) { return value ? "True" : "False"; }
}  // namespace

void DuzeData::OnCreateNew() {
  VexaLogger::Log("Creating new user...");
  UserID = eng::Guid::NewGuid().ToString();
  MusicVolume = 1.f;
  SoundVolume = 1.f;
  SelectedLanguage = "en";
  // The codes must be ones the controller can map to an index: "rh" is control 0 and "as" is shoot
  // control 2.
  SelectedControl = "rh";
  SelectedShootControl = "as";
  VibrationEnabled = true;
  AutoUseEnabled = false;
  // GetMaxHealth in the controller does not read this number; it works from the tuning settings
  // and HullIntegrityLevel.
  MaxHealth = 100;
  HealthCost = -5;
  MaxStamina = 100;
  StaminaCost = -2;
  SciencePoint = 0;
  MineralCount = 0;
  RobitCount = 0;
  // A lower bound, not the final size: GetBackpackMax returns the larger of this and the setting,
  // so a setting of 5 wins over 3.
  BackpackMax = 3;
  EnergyCellCount = 0;
  EnergyCellValue = 20;
  RepairKitCount = 0;
  RepairKitValue = 50;
  ShieldCount = 0;
  ShieldValue = 10;
  PurchasedRepairKitCount = 0;
  PurchasedEnergyCellCount = 0;
  PurchasedShieldCount = 0;
  PickedUpObjects.clear();
  ClearedWaspNests.clear();
  LevelMaxMineralCount.clear();
  LevelMaxMineralVal.clear();
  LevelMineralCount.clear();
  LevelMineralVal.clear();
  TotalDeathCount = 0;
  CompletedLevels = 0;
  CompletedLevelsForPlanet.clear();
  DiscoveredPlanetIdList = {1, 2, 3};
  KnownPlanetIdList = {1};
  // Levels start at 1 and the controller multiplies its bonuses by the level, so a new player
  // already has one step of each.
  SensorsLevel = 1;
  HullIntegrityLevel = 1;
  EnergyLevel = 1;
  EngineLevel = 1;
  LG_FirePower = 1;
  LG_FireRate = 1;
  LG_Cooldown = 1;
  LG_PowerSource = 1;
  GG_PowerSource = 1;
  CanUseMineralSensors = false;
  CanUseSmallerGun = false;
  CanUseLaserGun = false;
  CanUseGravityGun = false;
  CanUseSonicGun = false;
  HaveCompletedTutorial = false;
  CanUseShield = false;
  CanUseSpiderDroneGun = false;
  HaveCompletedUpgradeTutorial = false;
  HaveCompleteShopTutorial = false;
  // Sets size and content together, so slots 0 to 31 exist from the start.
  StarCounts.assign(kStarSlots, 0);
  HasSeenIntro = false;
  PurchasedItems.clear();
  FathershipProgressLevel = 0;
  RunLevelID = 0;
  IsEndGameReached = false;
  IsNoAdPurchased = false;
  AdLastSeen = eng::DateTime();
}

// A record with 5 completions and neither ability gets the mineral sensors on the first call and
// the shield on the second.
void DuzeData::OnReBuild() {
  VexaLogger::Log("Rebuild started");
  VexaLogger::Log("CompletedLevels: " + std::to_string(CompletedLevels));
  // The std::string on the left is needed because two character pointers cannot be joined with +.
  VexaLogger::Log(std::string("CanUseMineralSensors: ") + Flag(CanUseMineralSensors));
  if (CompletedLevels <= 0) return;
  if (!CanUseMineralSensors) {
    CanUseMineralSensors = true;
    VexaLogger::Log(std::string("CanUseMineralSensors: ") + Flag(CanUseMineralSensors));
    // Leaving here keeps the shield for a later call, even when three levels are already
    // completed.
    return;
  }
  if (CompletedLevels >= 3) {
    CanUseShield = true;
    VexaLogger::Log(std::string("CanUseShield: ") + Flag(CanUseShield));
  }
}

// A field without an entry in this chain is unknown to the describer, so keep the chain in step
// with the class.
void DuzeData::DescribeType(eng::meta::Describer<DuzeData>& d) {
  d.Name("DuzeData")
      .ENG_FIELD(DUZE_BS_VERSION)
      .ENG_FIELD(MusicVolume)
      .ENG_FIELD(SoundVolume)
      .ENG_FIELD(SelectedLanguage)
      .ENG_FIELD(SelectedControl)
      .ENG_FIELD(SelectedShootControl)
      .ENG_FIELD(VibrationEnabled)
      .ENG_FIELD(AutoUseEnabled)
      .ENG_FIELD(MaxHealth)
      .ENG_FIELD(HealthCost)
      .ENG_FIELD(MaxStamina)
      .ENG_FIELD(StaminaCost)
      .ENG_FIELD(SciencePoint)
      .ENG_FIELD(MineralCount)
      .ENG_FIELD(RobitCount)
      .ENG_FIELD(BackpackMax)
      .ENG_FIELD(EnergyCellCount)
      .ENG_FIELD(EnergyCellValue)
      .ENG_FIELD(RepairKitCount)
      .ENG_FIELD(RepairKitValue)
      .ENG_FIELD(ShieldCount)
      .ENG_FIELD(ShieldValue)
      .ENG_FIELD(PurchasedRepairKitCount)
      .ENG_FIELD(PurchasedEnergyCellCount)
      .ENG_FIELD(PurchasedShieldCount)
      .ENG_FIELD(PickedUpObjects)
      .ENG_FIELD(ClearedWaspNests)
      .ENG_FIELD(LevelMaxMineralCount)
      .ENG_FIELD(LevelMaxMineralVal)
      .ENG_FIELD(LevelMineralCount)
      .ENG_FIELD(LevelMineralVal)
      .ENG_FIELD(TotalDeathCount)
      .ENG_FIELD(UserID)
      .ENG_FIELD(CompletedLevels)
      .ENG_FIELD(CompletedLevelsForPlanet)
      .ENG_FIELD(DiscoveredPlanetIdList)
      .ENG_FIELD(KnownPlanetIdList)
      .ENG_FIELD(SensorsLevel)
      .ENG_FIELD(HullIntegrityLevel)
      .ENG_FIELD(EnergyLevel)
      .ENG_FIELD(EngineLevel)
      .ENG_FIELD(LG_FirePower)
      .ENG_FIELD(LG_FireRate)
      .ENG_FIELD(LG_Cooldown)
      .ENG_FIELD(LG_PowerSource)
      .ENG_FIELD(GG_PowerSource)
      .ENG_FIELD(CanUseMineralSensors)
      .ENG_FIELD(CanUseSmallerGun)
      .ENG_FIELD(CanUseLaserGun)
      .ENG_FIELD(CanUseGravityGun)
      .ENG_FIELD(CanUseSonicGun)
      .ENG_FIELD(HaveCompletedTutorial)
      .ENG_FIELD(CanUseShield)
      .ENG_FIELD(CanUseSpiderDroneGun)
      .ENG_FIELD(HaveCompletedUpgradeTutorial)
      .ENG_FIELD(HaveCompleteShopTutorial)
      .ENG_FIELD(StarCounts, eng::meta::AsArray)
      .ENG_FIELD(HasSeenIntro)
      .ENG_FIELD(HasSeenOutro)
      .ENG_FIELD(PurchasedItems)
      .ENG_FIELD(FathershipProgressLevel)
      .ENG_FIELD(RunLevelID)
      .ENG_FIELD(IsEndGameReached)
      .ENG_FIELD(IsNoAdPurchased)
      .ENG_FIELD(AdLastSeen);
}

}  // namespace game
