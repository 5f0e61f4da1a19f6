#pragma once
// DuzeDataController: the one gate to the saved progress. It holds the current record (the
// storage manager's live DuzeData), offers one small operation per field or group of fields,
// derives the ship's limits from the variables table and the upgrade levels, and decides which
// changes reach the local file at once ("saves": the operation ends with SaveData(false)).
//
// Before a record is current (before the sign-in step, or in a level started without the boot)
// every operation works on the storage manager's live record, loading it on first use.
//
// Per-level entries read "{level name}-{n}", planet entries "{prefix}_{n}". An entry whose number
// does not parse never matches on reading (a warning names it); the next write for its level or
// prefix replaces it.
//
// Start-up: the boot awaits StartAuthentication, which signs in, keeps whichever of the local
// and the cloud record has more completed levels, and installs it. Uploads send the local file
// as last written.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/task/Task.h"
#include "engine/time/DateTime.h"
#include "game/AbilityTypes.h"
#include "game/DuzeData.h"
#include "screens/ConsumableButtonController.h"
#include "screens/UpgradePanelGUIElementController.h"

namespace game {

class Duze;

class DuzeDataController {
 public:
  using Consumables = ConsumableButtonController::Consumables;
  using UpgradePanelGUIElements = UpgradePanelGUIElementController::UpgradePanelGUIElements;

  // The sign-in's wait, in seconds of unscaled frame time.
  static constexpr float kSignInWaitSeconds = 10.f;

  // An upload is running; further upload requests are dropped meanwhile.
  static inline bool isCloudSaveInProgress = false;
  // The game-services sign-in succeeded.
  static inline bool gameCenterLoggedIn = false;

  // The current record; null until the sign-in step (or SetDuzeData / ResetDuzeData) set it.
  [[nodiscard]] static const std::shared_ptr<DuzeData>& currentDuzeData() { return currentDuzeData_; }

  // --- record and saving ---
  // Writes the live record to the local file, then requests an upload when saveToCloud.
  static void SaveData(bool saveToCloud);
  // The current record, else the storage manager's live one (loaded on first use).
  [[nodiscard]] static std::shared_ptr<DuzeData> GetDuzeData();
  // Replaces the stored record by target (rebuilt by the store), saves it and makes the store's
  // new live object current.
  static void SetDuzeData(DuzeData target);
  // Clears the stored record (its file written empty), takes the store's fresh record and saves.
  static void ResetDuzeData();

  // --- settings (every setter saves) ---
  [[nodiscard]] static float GetSoundVolume();
  [[nodiscard]] static float GetMusicVolume();
  static void SetSoundVolume(float val);
  static void SetMusicVolume(float val);
  [[nodiscard]] static std::string GetCurrentControl();
  [[nodiscard]] static int32_t GetCurrentControlInd();
  [[nodiscard]] static std::string GetControlByInd(int32_t ind);
  static void SetCurrentControl(int32_t currentContInd);
  [[nodiscard]] static std::string GetCurrentShootControl();
  [[nodiscard]] static int32_t GetCurrentShootControlInd();
  [[nodiscard]] static std::string GetShootControlByInd(int32_t ind);
  static void SetCurrentShootControl(int32_t currentContInd);
  [[nodiscard]] static bool GetCurrentVibration();
  [[nodiscard]] static int32_t GetCurrentVibrationInd();
  static void SetCurrentVibration(int32_t ind);
  [[nodiscard]] static std::string GetVibrationControlByInd(int32_t ind);
  [[nodiscard]] static bool GetCurrentAutoUse();
  [[nodiscard]] static int32_t GetCurrentAutoUseInd();
  static void SetCurrentAutoUse(int32_t ind);
  [[nodiscard]] static std::string GetAutoUseByInd(int32_t ind);
  // The selected locale's place among the localisation's locales; -1 when it is not listed.
  [[nodiscard]] static int32_t GetCurrentLanguageInd();
  [[nodiscard]] static std::string GetLanguageByInd(int32_t ind);
  [[nodiscard]] static std::string GetCurrentLanguage();
  static void SetCurrentLanguage(int32_t currentLangInd);

  // --- progress flags and counters ---
  [[nodiscard]] static bool GetCompleteTutorial();
  static void SetCompleteTutorial(bool val);
  [[nodiscard]] static bool GetCompleteUpgradeTutorial();
  static void SetCompleteUpgradeTutorial(bool val);
  [[nodiscard]] static bool GetCompleteShopTutorial();
  static void SetCompleteShopTutorial(bool val);
  [[nodiscard]] static bool GetHasSeenIntro();
  static void SetIntroSeen(bool value);
  [[nodiscard]] static bool GetIsEndGameReached();
  static void SetIsEndGameReached();
  [[nodiscard]] static int32_t GetCompletedLevels();
  // One more completion (replays count too).
  static void SetCompletedLevels();
  [[nodiscard]] static int32_t GetFathershipProgressLevel();
  static void SetFathershipProgressLevel(int32_t level);
  static void UpdateRunLevelID();
  [[nodiscard]] static int32_t GetRunLevelID();

  // --- currencies and backpack (negative amounts spend) ---
  [[nodiscard]] static int32_t GetSciencePoint();
  static void AddSciencePoint(int32_t sciencePoint);
  [[nodiscard]] static int32_t GetRobitCount();
  static void AddRobit(int32_t robit);
  // The larger of the tuning floor "duze_backpack_max" and the bought capacity.
  [[nodiscard]] static int32_t GetBackpackMax();
  static void SetBackpackMax(int32_t val, bool isAdd);
  [[nodiscard]] static int32_t GetConsumableCountAll();
  [[nodiscard]] static int32_t GetBackpackFreeSpace();

  // --- consumables (only Energy, Repair and Shield are stored) ---
  [[nodiscard]] static int32_t GetConsumableCount(Consumables item);
  // type 2 sets the count, any other type adds value.
  static void SetConsumableCount(Consumables item, int32_t value, int32_t type);
  [[nodiscard]] static int32_t GetConsumableValue(Consumables item);
  static void SetConsumableValue(Consumables item, int32_t value, int32_t type);
  [[nodiscard]] static int32_t GetPurchasedConsumableCount(Consumables item);
  static void SetPurchasedConsumableCount(Consumables item, int32_t value);

  // --- upgrades and derived limits ---
  [[nodiscard]] static int32_t GetUpgradeElementLevel(UpgradePanelGUIElements element);
  static void SetUpgradeElementLevel(UpgradePanelGUIElements element, int32_t level);
  [[nodiscard]] static int32_t GetMaxHealth();
  [[nodiscard]] static float GetMaxStamina();
  [[nodiscard]] static float GetMaxSpeed();
  [[nodiscard]] static float GetMaxSpeedForShootingState();
  [[nodiscard]] static float GetStaminaCost();
  [[nodiscard]] static int32_t GetHealthCost();

  // --- abilities ---
  [[nodiscard]] static bool GetAbility(AbilityTypes which);
  static void GiveAbility(AbilityTypes which);
  static void RemoveAbility(AbilityTypes which);

  // --- collected objects, nests, per-level minerals ---
  // Appends the identifiers not yet listed; no save.
  static void AddPickedUpObjectIDs(const std::vector<std::string>& itemIDs);
  static void AddPickedUpObjectID(const std::string& itemID);
  [[nodiscard]] static bool IsObjectPickedUp(std::string_view itemID);
  static void AddClearedWaspNestIDs(const std::vector<std::string>& wnIDs);
  [[nodiscard]] static bool IsClearedWaspNest(std::string_view wnID);
  // Replace the level's entry (or append one); save.
  static void AddLevelMaxMineralCount(std::string_view levelName, int32_t mineralCount);
  static void AddLevelMaxMineralVal(std::string_view levelName, int32_t mineralVal);
  static void AddLevelMineralCount(std::string_view levelName, int32_t mineralCount);
  static void AddLevelMineralVal(std::string_view levelName, int32_t mineralVal);
  // The level's number (last matching entry), 0 when none.
  [[nodiscard]] static int32_t GetLevelMaxMineralCount(std::string_view levelName);
  [[nodiscard]] static int32_t GetLevelMaxMineralVal(std::string_view levelName);
  [[nodiscard]] static int32_t GetLevelMineralCount(std::string_view levelName);
  [[nodiscard]] static int32_t GetLevelMineralVal(std::string_view levelName);
  // Sums over every level but "Tutorial_0".
  [[nodiscard]] static int32_t GetCollectedMineralCount();
  [[nodiscard]] static int32_t GetCollectedMineralVal();
  [[nodiscard]] static int32_t GetMaxMineralCount();
  // The galaxy's crystal value: the constants rows of the five planets' levels.
  [[nodiscard]] static int32_t GetMaxMineralVal();

  // --- planets and completed levels ---
  // Keeps the planet's highest completed level number; saves.
  static void AddCompletedLevelsForPlanet(std::string_view levelPrefix, int32_t levelNum);
  // The planet's highest completed level number, -1 when none.
  [[nodiscard]] static int32_t GetCompletedLevelsForPlanet(std::string_view levelPrefix);
  // Makes the next planet known after a planet's last level; no save (the callers save next).
  static void UnlockNextPlanet(std::string_view levelPrefix, int32_t levelNum);
  static void AddPlanetIdToKnownPlanetIdList(int32_t planetId);
  [[nodiscard]] static bool CheckIfPlanetIsKnown(int32_t planetId);
  [[nodiscard]] static int32_t GetKnownPlanetCount();
  // Every planet counts as discovered.
  static void AddPlanetIdToDiscoveredPlanetIdList(int32_t planetId);
  [[nodiscard]] static bool CheckIfPlanetIsDiscovered(int32_t planetId);

  // --- advertisements ---
  // Saves locally and uploads.
  static void SetNoAdPurchased(bool value);
  [[nodiscard]] static bool IsNoAdPurchased();
  // The current local time; no save.
  static void SetAdLastSeen();
  [[nodiscard]] static eng::DateTime GetAdLastSeen();

  // --- kept for older screens; nothing in the game calls them ---
  [[nodiscard]] static bool GetHasSeenOutro();
  static void SetOutroSeen(bool value);
  [[nodiscard]] static int32_t GetTotalDeathCount();
  static void SetTotalDeathCount(int32_t val);
  // Level numbers 0..31; others read 0 and change nothing.
  static void SetStars(int32_t levelNumber, int32_t starCount);
  [[nodiscard]] static int32_t GetStars(int32_t levelnumber);
  [[nodiscard]] static int32_t GetTotalStars();
  static void AddMineral(int32_t mineralNumber);
  [[nodiscard]] static int32_t GetMineralCount();
  static void AddMaxHealth(int32_t amount, bool notify);
  static void AddMaxHealthWithMultiplier(int32_t multiplier, bool notify);
  // Copies the saved abilities (all but the shield) onto the ship's flags; saves.
  static void SetPlayerAbilities(Duze& pc);

  // --- sign-in, merge and upload ---
  // Signs in, merges with the cloud copy and installs the current record; completes once it is
  // current and written to the local file. A sign-in that fails or never answers costs the
  // full wait and keeps the local record.
  [[nodiscard]] static eng::Task<> StartAuthentication();
  // Starts an upload unless one is running.
  static void TrySaveToCloud();
  // Uploads the local save file as last written (none when it is missing); fire and forget.
  // The in-progress flag is released however the upload ends.
  static void SaveToCloud();
  static void AuthenticationCallback(bool logInSuccess);

  static void ResetForTests();

 private:
  // The record operations work on: the current one, else the store's live one.
  static DuzeData& Record();

  static inline std::shared_ptr<DuzeData> currentDuzeData_;
};

}  // namespace game
