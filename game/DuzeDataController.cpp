/*
 * Holds the player's live progress record and is the way the game reads and changes it. Each
 * accessor reaches the record through Record(), which prefers the pointer set by SetDuzeData or
 * ResetDuzeData and otherwise asks the storage manager. Many setters write the local file at once,
 * but some change memory only and rely on a later SaveData. Per-level numbers are kept as text
 * entries in string lists, handled by the helpers at the top. StartAuthentication chooses between
 * the local and the cloud record at sign-in, and uploads send the local file as last written.
 */
#include "game/DuzeDataController.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>

#include "core/FileHelper.h"
#include "core/VexaLogger.h"
#include "engine/core/Convert.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/localisation/Localisation.h"
#include "engine/meta/Box.h"
#include "engine/meta/TypeOf.h"
#include "engine/scene/Time.h"
#include "engine/services/GameServices.h"
#include "engine/task/TaskScheduler.h"
#include "engine/text/CaseMap.h"
#include "engine/text/NumberParse.h"
#include "game/ConstantsDataController.h"
#include "game/VariableDataController.h"
#include "icloud/Cloud.h"
#include "player/Duze.h"
#include "storagemanager/StorageManager.h"
#include "vjson/JsonSerializer.h"

namespace game {

namespace {

using vexa::StorageManager;

const char* Flag(bool value) { return value ? "True" : "False"; }

// Settings are floats; callers that need a whole number come through here. The setting is looked
// up anew on each call.
int32_t Truncated(std::string_view key) {
  return eng::FloatToInt(VariableDataController::GetVariableSettings(key));
}

// --- entries "{name}{sep}{n}" ---
// The name is the text before the first separator, the number the text up to the next one.
struct Entry {
  // Both views point into the string that was split, so an Entry must not be used after that
  // string changes.
  std::string_view name;
  std::string_view numberText;
  // False when the text has no separator at all; the whole text is then the name.
  bool hasSeparator = false;

  // None for a missing, malformed or out-of-range number.
  [[nodiscard]] std::optional<int32_t> Number() const {
    int32_t n = 0;
    // The invariant culture keeps the result independent of the device's regional settings.
    if (!hasSeparator ||
        !eng::text::TryParseInt32(numberText, n, eng::text::NumberStyles::Integer, eng::Culture::Invariant()))
      return std::nullopt;
    return n;
  }
};

// With '-', "Desert_12-14" gives the name "Desert_12" and the number text "14"; with '_',
// "level_8" gives "level" and "8". The name must not contain the separator itself, which is why
// level names, having an underscore, are stored with '-'.
Entry SplitEntry(std::string_view entry, char sep) {
  const size_t at = entry.find(sep);
  if (at == std::string_view::npos) return {entry, {}, false};
  const std::string_view rest = entry.substr(at + 1);
  // Without a second separator the inner find returns npos and substr takes the whole rest. A
  // number stored after '-' must not be negative, because its sign would count as that second
  // separator and leave the number text empty.
  return {entry.substr(0, at), rest.substr(0, rest.find(sep)), true};
}

// The action is the word that ends the message and must say what the caller does with the entry,
// "skipped" or "replaced".
void WarnDamaged(std::string_view list, const std::string& entry, std::string_view action) {
  VexaLogger::LogWarning("[SAVEGAME] Damaged entry \"" + entry + "\" in " + std::string(list) + " " +
                         std::string(action) + ".");
}

// The counterpart of SplitEntry: what is joined here can be split again as long as the name is
// free of the separator.
std::string MakeEntry(std::string_view name, char sep, int32_t value) {
  std::string text(name);
  text += sep;
  text += std::to_string(value);
  return text;
}

// The number of the last well-formed entry named `name`, else `none`.
int32_t ReadEntry(const std::vector<std::string>& list, std::string_view listName, std::string_view name,
                  char sep, int32_t none) {
  // The loop does not stop at the first match, so with "Ruin_3-4" followed by "Ruin_3-9" the
  // result is 9.
  int32_t result = none;
  for (const std::string& entry : list) {
    if (!entry.starts_with(name)) continue;  // cheap test first: reads walk every level
    const Entry e = SplitEntry(entry, sep);
    // The prefix test lets "Desert_12-14" through when "Desert_1" is asked for; only this exact
    // comparison rejects it.
    if (e.name != name) continue;
    const std::optional<int32_t> number = e.Number();
    if (!number) {
      WarnDamaged(listName, entry, "skipped");
      // A damaged entry leaves the result of an earlier good one in place.
      continue;
    }
    result = *number;
  }
  return result;
}

// Every entry named `name` whose number `replace` accepts (damaged ones always) becomes
// name + sep + value; appended when none is named so.
template <class Replace>
void WriteEntry(std::vector<std::string>& list, std::string_view listName, std::string_view name, char sep,
                int32_t value, Replace replace) {
  // Set for an entry of this name even if its number is then kept, so that a refused value is not
  // appended as a second entry.
  bool matched = false;
  for (std::string& entry : list) {
    const Entry e = SplitEntry(entry, sep);
    if (e.name != name) continue;
    matched = true;
    const std::optional<int32_t> number = e.Number();
    if (!number) {
      WarnDamaged(listName, entry, "replaced");
    } else if (!replace(*number)) {
      // The stored number stays. For a planet holding "ruin_7" a write of 5 ends here, since the
      // planet rule replaces only smaller numbers.
      continue;
    }
    // The views in e point into this string and are stale after the assignment, so they must not
    // be read below it. The loop goes on, which brings duplicates of the name to the same value.
    entry = MakeEntry(name, sep, value);
  }
  if (!matched) list.push_back(MakeEntry(name, sep, value));
}

void WriteLevelEntry(std::vector<std::string>& list, std::string_view listName, std::string_view levelName,
                     int32_t value) {
  // The predicate accepts every stored number, so a level's value may go down as well as up: the
  // latest write counts, not the best.
  WriteEntry(list, listName, levelName, '-', value, [](int32_t) { return true; });
  DuzeDataController::SaveData(false);
}

// The sum of every well-formed entry but the tutorial's first level.
int32_t SumWithoutFirstTutorial(const std::vector<std::string>& list, std::string_view listName) {
  // With "Tutorial_0-5", "Level_1-10" and "Level_2-7" the loop reaches 22 and the final
  // subtraction leaves 17. If there is no entry for the tutorial level, zero is taken off.
  int32_t sum = 0;
  for (const std::string& entry : list) {
    const std::optional<int32_t> number = SplitEntry(entry, '-').Number();
    if (!number) {
      WarnDamaged(listName, entry, "skipped");
      continue;
    }
    sum += *number;
  }
  return sum - ReadEntry(list, listName, "Tutorial_0", '-', 0);
}

// Keeps the order of arrival and holds each id once, at the cost of a linear search for each
// addition.
void AddMissing(std::vector<std::string>& list, const std::string& id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// An empty id is reported as absent whatever the list contains.
bool Holds(const std::vector<std::string>& list, std::string_view id) {
  if (id.empty()) return false;
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The record field an enum value names, from a table in the enum's order; null outside it.
template <class Field, size_t N, class Enum>
Field* FieldOf(DuzeData& d, Field DuzeData::*const (&fields)[N], Enum value) {
  // The value is checked as a signed number first, so a negative one cannot turn into a huge
  // index. For a table of three, Shield (2) gives the third field and 3 gives null; callers must
  // test for null. The pointer leads into the record itself, so writing through it changes the
  // live progress.
  const auto i = static_cast<int32_t>(value);
  return i >= 0 && static_cast<size_t>(i) < N ? &(d.*fields[i]) : nullptr;
}

// Energy, Repair, Shield: the consumables the record stores.
static_assert(static_cast<int32_t>(ConsumableButtonController::Consumables::Shield) == 2);
// Ties the last enumerator to the ninth and last entry of kUpgradeLevels. Only that position is
// checked, so a change of order among the earlier enumerators has to be made in the table by hand.
static_assert(
    static_cast<int32_t>(UpgradePanelGUIElementController::UpgradePanelGUIElements::GG_PowerSource) == 8);
static_assert(static_cast<int32_t>(AbilityTypes::SpiderDroneGun) == 6);
// The three consumable tables share one order, energy, repair, shield, because the same enum value
// indexes them all.
constexpr int32_t DuzeData::*kConsumableCounts[] = {&DuzeData::EnergyCellCount, &DuzeData::RepairKitCount,
                                                    &DuzeData::ShieldCount};
constexpr int32_t DuzeData::*kConsumableValues[] = {&DuzeData::EnergyCellValue, &DuzeData::RepairKitValue,
                                                    &DuzeData::ShieldValue};
constexpr int32_t DuzeData::*kPurchasedCounts[] = {
    &DuzeData::PurchasedEnergyCellCount, &DuzeData::PurchasedRepairKitCount, &DuzeData::PurchasedShieldCount};
constexpr int32_t DuzeData::*kUpgradeLevels[] = {
    &DuzeData::SensorsLevel, &DuzeData::HullIntegrityLevel, &DuzeData::EnergyLevel,
    &DuzeData::EngineLevel,  &DuzeData::LG_FirePower,       &DuzeData::LG_FireRate,
    &DuzeData::LG_Cooldown,  &DuzeData::LG_PowerSource,     &DuzeData::GG_PowerSource};
// The order is that of AbilityTypes, not of the record: here the gravity gun comes before the
// laser gun.
constexpr bool DuzeData::*kAbilityFlags[] = {&DuzeData::CanUseMineralSensors, &DuzeData::CanUseSmallerGun,
                                             &DuzeData::CanUseGravityGun,     &DuzeData::CanUseLaserGun,
                                             &DuzeData::CanUseSonicGun,       &DuzeData::CanUseShield,
                                             &DuzeData::CanUseSpiderDroneGun};

// Upload of the local file as last written; the flag is released however it ends.
eng::Task<> Upload() {
  // Raised before the first suspension, so a TrySaveToCloud made while the upload is under way
  // sees it and returns.
  DuzeDataController::isCloudSaveInProgress = true;
  try {
    const std::string file = StorageManager::GetFileName(eng::meta::TypeOf<DuzeData>());
    // With an error code the file test does not throw; a missing file simply means there is
    // nothing to upload, and the flag is still lowered.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      co_await vexa::Cloud::SaveData(vexa::FileHelper::ReadAllBytes(file));
    }
  } catch (...) {
    // Without this a failed upload would leave the flag up and TrySaveToCloud would refuse all
    // later ones.
    DuzeDataController::isCloudSaveInProgress = false;
    throw;
  }
  DuzeDataController::isCloudSaveInProgress = false;
}

}  // namespace

// ---------------------------------------------------------------- record and saving

DuzeData& DuzeDataController::Record() {
  // Empty until SetDuzeData or ResetDuzeData has run; before that each call goes to the store.
  if (currentDuzeData_) return *currentDuzeData_;
  // The store keeps its live object, so the reference outlives this call.
  const std::shared_ptr<DuzeData> live = StorageManager::Data<DuzeData>();
  // Throwing here spares the accessors a null check of their own.
  if (!live) throw eng::NullReference("The saved progress is none.");
  return *live;
}

// The local write comes first because the upload reads the file, not the live record.
void DuzeDataController::SaveData(bool saveToCloud) {
  (void)StorageManager::Save<DuzeData>();
  if (saveToCloud) TrySaveToCloud();
}

// Unlike Record(), this does not throw when the store has nothing, so the result may be null.
std::shared_ptr<DuzeData> DuzeDataController::GetDuzeData() {
  if (currentDuzeData_) return currentDuzeData_;
  return StorageManager::Data<DuzeData>();
}

// Takes the record by value, so the caller's object is left alone unless it is moved in.
// References obtained earlier from Record() should not be kept across this call.
void DuzeDataController::SetDuzeData(DuzeData target) {
  StorageManager::Set<DuzeData>(std::move(target), true);
  // The store keeps its own copy: that is the live record from now on.
  currentDuzeData_ = StorageManager::Data<DuzeData>();
}

void DuzeDataController::ResetDuzeData() {
  StorageManager::Clear<DuzeData>();
  // The pointer is taken again after the clear so that Record(), and the save that follows, work
  // on what the store now holds.
  currentDuzeData_ = StorageManager::Data<DuzeData>();
  SaveData(false);
}

// ---------------------------------------------------------------- settings

float DuzeDataController::GetSoundVolume() { return Record().SoundVolume; }
float DuzeDataController::GetMusicVolume() { return Record().MusicVolume; }

// The value is stored as given, with no limit to a range, and written to the local file on each
// call.
void DuzeDataController::SetSoundVolume(float val) {
  Record().SoundVolume = val;
  SaveData(false);
}

void DuzeDataController::SetMusicVolume(float val) {
  Record().MusicVolume = val;
  SaveData(false);
}

std::string DuzeDataController::GetCurrentControl() { return Record().SelectedControl; }

// Any text other than "lh", the empty one included, counts as index 0.
int32_t DuzeDataController::GetCurrentControlInd() { return Record().SelectedControl == "lh" ? 1 : 0; }

std::string DuzeDataController::GetControlByInd(int32_t ind) { return ind == 1 ? "lh" : "rh"; }

// An index other than 0 or 1 keeps the present choice, though the save still takes place.
void DuzeDataController::SetCurrentControl(int32_t currentContInd) {
  if (currentContInd == 0) Record().SelectedControl = "rh";
  if (currentContInd == 1) Record().SelectedControl = "lh";
  SaveData(false);
}

std::string DuzeDataController::GetCurrentShootControl() { return Record().SelectedShootControl; }

// "js" has no test of its own: it shares 0 with empty and unknown text.
int32_t DuzeDataController::GetCurrentShootControlInd() {
  const std::string& c = Record().SelectedShootControl;
  if (c == "ts") return 1;
  if (c == "as") return 2;
  return 0;
}

std::string DuzeDataController::GetShootControlByInd(int32_t ind) {
  if (ind == 2) return "as";
  if (ind == 1) return "ts";
  return "js";
}

void DuzeDataController::SetCurrentShootControl(int32_t currentContInd) {
  // The range is tested here because GetShootControlByInd turns an unknown index into "js", which
  // would overwrite the player's choice.
  if (currentContInd >= 0 && currentContInd <= 2)
    Record().SelectedShootControl = GetShootControlByInd(currentContInd);
  SaveData(false);
}

bool DuzeDataController::GetCurrentVibration() { return Record().VibrationEnabled; }
int32_t DuzeDataController::GetCurrentVibrationInd() { return Record().VibrationEnabled ? 1 : 0; }

void DuzeDataController::SetCurrentVibration(int32_t ind) {
  // Only 1 switches vibration on; any other index switches it off.
  Record().VibrationEnabled = ind == 1;
  SaveData(false);
}

std::string DuzeDataController::GetVibrationControlByInd(int32_t ind) {
  return ind == 1 ? "enabled" : "disabled";
}

bool DuzeDataController::GetCurrentAutoUse() { return Record().AutoUseEnabled; }
int32_t DuzeDataController::GetCurrentAutoUseInd() { return Record().AutoUseEnabled ? 1 : 0; }

void DuzeDataController::SetCurrentAutoUse(int32_t ind) {
  Record().AutoUseEnabled = ind == 1;
  SaveData(false);
}

std::string DuzeDataController::GetAutoUseByInd(int32_t ind) { return ind == 1 ? "enabled" : "disabled"; }

// Looks for the locale that the localisation system has selected, not for the record's
// SelectedLanguage. The result is a position in the locale list, or -1 when the code is not in it.
int32_t DuzeDataController::GetCurrentLanguageInd() {
  eng::Localisation& localisation = eng::Localisation::Current();
  const std::string code = localisation.selectedLocale().code;
  const std::vector<eng::Locale>& locales = localisation.locales();
  for (size_t i = 0; i < locales.size(); ++i) {
    if (locales[i].code == code) return static_cast<int32_t>(i);
  }
  return -1;
}

// Everything but 1 is shown as English, including the -1 that GetCurrentLanguageInd can return.
std::string DuzeDataController::GetLanguageByInd(int32_t ind) { return ind == 1 ? "Magyar" : "English"; }

std::string DuzeDataController::GetCurrentLanguage() { return Record().SelectedLanguage; }

// Changes the stored code only; the localisation system is not switched here. An unknown index
// keeps the old code.
void DuzeDataController::SetCurrentLanguage(int32_t currentLangInd) {
  if (currentLangInd == 1) Record().SelectedLanguage = "hu";
  if (currentLangInd == 0) Record().SelectedLanguage = "en";
  SaveData(false);
}

// ---------------------------------------------------------------- progress

bool DuzeDataController::GetCompleteTutorial() { return Record().HaveCompletedTutorial; }

void DuzeDataController::SetCompleteTutorial(bool val) {
  Record().HaveCompletedTutorial = val;
  SaveData(false);
}

bool DuzeDataController::GetCompleteUpgradeTutorial() { return Record().HaveCompletedUpgradeTutorial; }

void DuzeDataController::SetCompleteUpgradeTutorial(bool val) {
  Record().HaveCompletedUpgradeTutorial = val;
  SaveData(false);
}

bool DuzeDataController::GetCompleteShopTutorial() { return Record().HaveCompleteShopTutorial; }

void DuzeDataController::SetCompleteShopTutorial(bool val) {
  Record().HaveCompleteShopTutorial = val;
  SaveData(false);
}

bool DuzeDataController::GetHasSeenIntro() { return Record().HasSeenIntro; }

void DuzeDataController::SetIntroSeen(bool value) {
  Record().HasSeenIntro = value;
  SaveData(false);
}

bool DuzeDataController::GetIsEndGameReached() { return Record().IsEndGameReached; }

void DuzeDataController::SetIsEndGameReached() {
  Record().IsEndGameReached = true;
  SaveData(false);
}

int32_t DuzeDataController::GetCompletedLevels() { return Record().CompletedLevels; }

// Adds one on each call, so it must be called once per completion. The count feeds the ability
// grants in OnReBuild and the choice of record in StartAuthentication.
void DuzeDataController::SetCompletedLevels() {
  Record().CompletedLevels += 1;
  SaveData(false);
}

int32_t DuzeDataController::GetFathershipProgressLevel() { return Record().FathershipProgressLevel; }

void DuzeDataController::SetFathershipProgressLevel(int32_t level) {
  Record().FathershipProgressLevel = level;
  SaveData(false);
}

void DuzeDataController::UpdateRunLevelID() {
  Record().RunLevelID += 1;
  SaveData(false);
}

int32_t DuzeDataController::GetRunLevelID() { return Record().RunLevelID; }

// ---------------------------------------------------------------- currencies and backpack

int32_t DuzeDataController::GetSciencePoint() { return Record().SciencePoint; }

// A negative amount spends points; nothing here stops the total from falling below zero, so the
// caller checks the balance first.
void DuzeDataController::AddSciencePoint(int32_t sciencePoint) {
  Record().SciencePoint += sciencePoint;
  SaveData(false);
}

int32_t DuzeDataController::GetRobitCount() { return Record().RobitCount; }

void DuzeDataController::AddRobit(int32_t robit) {
  Record().RobitCount += robit;
  SaveData(false);
}

// Raising the setting helps existing players too: with 3 stored and a setting of 5 the result is
// 5, while 7 stored stays 7.
int32_t DuzeDataController::GetBackpackMax() {
  return std::max(Truncated("duze_backpack_max"), Record().BackpackMax);
}

void DuzeDataController::SetBackpackMax(int32_t val, bool isAdd) {
  DuzeData& d = Record();
  // Adding starts from the stored number, not from the one GetBackpackMax reports: 3 stored plus 1
  // gives 4, and with a setting of 5 the reported size remains 5.
  d.BackpackMax = isAdd ? d.BackpackMax + val : val;
  SaveData(false);
}

int32_t DuzeDataController::GetConsumableCountAll() {
  const DuzeData& d = Record();
  // Each item takes one place, whatever its kind.
  return d.EnergyCellCount + d.RepairKitCount + d.ShieldCount;
}

// Becomes negative when more items are held than the backpack allows, so compare with zero by
// order, not by equality.
int32_t DuzeDataController::GetBackpackFreeSpace() { return GetBackpackMax() - GetConsumableCountAll(); }

// ---------------------------------------------------------------- consumables

int32_t DuzeDataController::GetConsumableCount(Consumables item) {
  const int32_t* count = FieldOf(Record(), kConsumableCounts, item);
  // A consumable outside the table counts as zero instead of failing.
  return count ? *count : 0;
}

// Type 2 sets the count and any other type adds to it: with 4 held and a value of 3, type 2 gives
// 3 and the others give 7.
void DuzeDataController::SetConsumableCount(Consumables item, int32_t value, int32_t type) {
  if (int32_t* count = FieldOf(Record(), kConsumableCounts, item))
    *count = type == 2 ? value : *count + value;
  SaveData(false);
}

int32_t DuzeDataController::GetConsumableValue(Consumables item) {
  const int32_t* value = FieldOf(Record(), kConsumableValues, item);
  if (!value) return 0;
  // The shield's time is the larger of setting and record, so a raised setting also reaches old
  // records; the other two come from the record alone.
  if (item == Consumables::Shield) return std::max(Truncated("duze_shield_time"), *value);
  return *value;
}

void DuzeDataController::SetConsumableValue(Consumables item, int32_t value, int32_t type) {
  if (int32_t* stored = FieldOf(Record(), kConsumableValues, item))
    *stored = type == 2 ? value : *stored + value;
  SaveData(false);
}

int32_t DuzeDataController::GetPurchasedConsumableCount(Consumables item) {
  const int32_t* count = FieldOf(Record(), kPurchasedCounts, item);
  return count ? *count : 0;
}

// Has no type argument: the value is added to the running total of purchases, separate from the
// items held now.
void DuzeDataController::SetPurchasedConsumableCount(Consumables item, int32_t value) {
  if (int32_t* count = FieldOf(Record(), kPurchasedCounts, item)) *count += value;
  SaveData(false);
}

// ---------------------------------------------------------------- upgrades

int32_t DuzeDataController::GetUpgradeElementLevel(UpgradePanelGUIElements element) {
  const int32_t* level = FieldOf(Record(), kUpgradeLevels, element);
  return level ? *level : 0;
}

void DuzeDataController::SetUpgradeElementLevel(UpgradePanelGUIElements element, int32_t level) {
  if (int32_t* stored = FieldOf(Record(), kUpgradeLevels, element)) *stored = level;
  SaveData(false);
}

// With a base setting of 100, a multiplier of 10 and hull level 2 the result is 120. A level of
// zero or less adds nothing, so it cannot lower the base.
int32_t DuzeDataController::GetMaxHealth() {
  const int32_t level = Record().HullIntegrityLevel;
  return Truncated("duze_max_health") + (level > 0 ? level * Truncated("hull_integrity_multiplier") : 0);
}

// The base keeps its fraction, but the multiplier is made whole before it is multiplied by the
// level.
float DuzeDataController::GetMaxStamina() {
  const int32_t level = Record().EnergyLevel;
  return VariableDataController::GetVariableSettings("duze_max_stamina") +
         static_cast<float>(level > 0 ? level * Truncated("energy_multiplier") : 0);
}

// The other way round from stamina: the base is made whole and the multiplier keeps its fraction,
// so level 2 with a multiplier of 0.5 adds 1.
float DuzeDataController::GetMaxSpeed() {
  const int32_t level = Record().EngineLevel;
  return static_cast<float>(Truncated("duze_max_speed")) +
         (level > 0
              ? static_cast<float>(level) * VariableDataController::GetVariableSettings("engine_multiplier")
              : 0.f);
}

// Same rule as GetMaxSpeed with its own pair of settings, so the two speeds can be tuned apart
// while sharing one engine level.
float DuzeDataController::GetMaxSpeedForShootingState() {
  const int32_t level = Record().EngineLevel;
  return static_cast<float>(Truncated("duze_max_speed_in_ss")) +
         (level > 0 ? static_cast<float>(level) *
                          VariableDataController::GetVariableSettings("engine_multiplier_for_ss")
                    : 0.f);
}

float DuzeDataController::GetStaminaCost() { return static_cast<float>(Truncated("duze_stamina_cost")); }

// The setting is negated: 5 becomes -5, a change that can be added to health. GetStaminaCost keeps
// the sign of its setting.
int32_t DuzeDataController::GetHealthCost() { return -Truncated("duze_health_cost"); }

// ---------------------------------------------------------------- abilities

bool DuzeDataController::GetAbility(AbilityTypes which) {
  const bool* flag = FieldOf(Record(), kAbilityFlags, which);
  // The null test has to come first; an ability outside the table is then simply not owned.
  return flag && *flag;
}

void DuzeDataController::GiveAbility(AbilityTypes which) {
  if (bool* flag = FieldOf(Record(), kAbilityFlags, which)) *flag = true;
  SaveData(false);
}

void DuzeDataController::RemoveAbility(AbilityTypes which) {
  if (bool* flag = FieldOf(Record(), kAbilityFlags, which)) *flag = false;
  SaveData(false);
}

// ---------------------------------------------------------------- collected objects and minerals

void DuzeDataController::AddPickedUpObjectIDs(const std::vector<std::string>& itemIDs) {
  std::vector<std::string>& list = Record().PickedUpObjects;
  for (const std::string& id : itemIDs) AddMissing(list, id);
}

void DuzeDataController::AddPickedUpObjectID(const std::string& itemID) {
  AddMissing(Record().PickedUpObjects, itemID);
}

bool DuzeDataController::IsObjectPickedUp(std::string_view itemID) {
  return Holds(Record().PickedUpObjects, itemID);
}

// Same contract as the picked-up objects: no duplicates, and no save of its own.
void DuzeDataController::AddClearedWaspNestIDs(const std::vector<std::string>& wnIDs) {
  std::vector<std::string>& list = Record().ClearedWaspNests;
  for (const std::string& id : wnIDs) AddMissing(list, id);
}

bool DuzeDataController::IsClearedWaspNest(std::string_view wnID) {
  return Holds(Record().ClearedWaspNests, wnID);
}

// Replaces the level's number and does not add to it: "Desert_12" with 14 is stored as
// "Desert_12-14", and a later 9 turns it into "Desert_12-9". The file is saved each time.
void DuzeDataController::AddLevelMaxMineralCount(std::string_view levelName, int32_t mineralCount) {
  WriteLevelEntry(Record().LevelMaxMineralCount, "LevelMaxMineralCount", levelName, mineralCount);
}

void DuzeDataController::AddLevelMaxMineralVal(std::string_view levelName, int32_t mineralVal) {
  WriteLevelEntry(Record().LevelMaxMineralVal, "LevelMaxMineralVal", levelName, mineralVal);
}

void DuzeDataController::AddLevelMineralCount(std::string_view levelName, int32_t mineralCount) {
  WriteLevelEntry(Record().LevelMineralCount, "LevelMineralCount", levelName, mineralCount);
}

void DuzeDataController::AddLevelMineralVal(std::string_view levelName, int32_t mineralVal) {
  WriteLevelEntry(Record().LevelMineralVal, "LevelMineralVal", levelName, mineralVal);
}

// Zero stands both for a recorded zero and for a level without an entry.
int32_t DuzeDataController::GetLevelMaxMineralCount(std::string_view levelName) {
  return ReadEntry(Record().LevelMaxMineralCount, "LevelMaxMineralCount", levelName, '-', 0);
}

int32_t DuzeDataController::GetLevelMaxMineralVal(std::string_view levelName) {
  return ReadEntry(Record().LevelMaxMineralVal, "LevelMaxMineralVal", levelName, '-', 0);
}

int32_t DuzeDataController::GetLevelMineralCount(std::string_view levelName) {
  return ReadEntry(Record().LevelMineralCount, "LevelMineralCount", levelName, '-', 0);
}

int32_t DuzeDataController::GetLevelMineralVal(std::string_view levelName) {
  return ReadEntry(Record().LevelMineralVal, "LevelMineralVal", levelName, '-', 0);
}

// Counts what was found across the levels; the first tutorial level is left out here and in
// GetMaxMineralCount, so the two can be compared.
int32_t DuzeDataController::GetCollectedMineralCount() {
  return SumWithoutFirstTutorial(Record().LevelMineralCount, "LevelMineralCount");
}

int32_t DuzeDataController::GetCollectedMineralVal() {
  return SumWithoutFirstTutorial(Record().LevelMineralVal, "LevelMineralVal");
}

int32_t DuzeDataController::GetMaxMineralCount() {
  return SumWithoutFirstTutorial(Record().LevelMaxMineralCount, "LevelMaxMineralCount");
}

// Takes its total from the constants table instead of the record, so it covers levels the player
// has not reached.
int32_t DuzeDataController::GetMaxMineralVal() {
  static constexpr std::string_view kPlanets[] = {"Level", "WaterFall", "Ruin", "Desert", "Vulcan"};
  // A reference, so a table loaded on the next line stays in the shared static and later calls
  // find it there.
  auto& table = ConstantsDataController::_constantsDataList;
  if (!table) table = ConstantsDataController::GetConstantsFromFile();
  int32_t total = 0;
  for (const ConstantsDataController::ConstantsData& row : *table) {
    // The planet name is the part before the first underscore: "Desert_12" gives "Desert". A key
    // without an underscore is compared whole, and upper and lower case must match.
    const std::string_view key = std::string_view(row.CommonKey).substr(0, row.CommonKey.find('_'));
    if (std::find(std::begin(kPlanets), std::end(kPlanets), key) != std::end(kPlanets))
      total += eng::FloatToInt(row.Value);
  }
  return total;
}

// ---------------------------------------------------------------- planets

void DuzeDataController::AddCompletedLevelsForPlanet(std::string_view levelPrefix, int32_t levelNum) {
  // Lower case on writing and reading alike, so "Desert" and "desert" share one entry.
  const std::string prefix = eng::text::ToLowerInvariant(levelPrefix);
  // Keeps the highest level: after "desert_11", replaying level 4 changes nothing.
  WriteEntry(Record().CompletedLevelsForPlanet, "CompletedLevelsForPlanet", prefix, '_', levelNum,
             [levelNum](int32_t stored) { return stored < levelNum; });
  SaveData(false);
}

// Returns -1 when nothing is stored, which keeps that apart from a completed level 0.
int32_t DuzeDataController::GetCompletedLevelsForPlanet(std::string_view levelPrefix) {
  return ReadEntry(Record().CompletedLevelsForPlanet, "CompletedLevelsForPlanet",
                   eng::text::ToLowerInvariant(levelPrefix), '_', -1);
}

void DuzeDataController::UnlockNextPlanet(std::string_view levelPrefix, int32_t levelNum) {
  struct Unlock {
    std::string_view level;
    int32_t planet;
  };
  // The numbers must match exactly: "Ruin" with 11 becomes "ruin_11" and opens planet 3, while
  // "ruin_12" opens none. Keys are in lower case because the prefix is lowered before the
  // comparison.
  static constexpr Unlock kUnlocks[] = {{"level_8", 2}, {"waterfall_9", 4}, {"ruin_11", 3}, {"desert_11", 5}};
  const std::string level = MakeEntry(eng::text::ToLowerInvariant(levelPrefix), '_', levelNum);
  for (const Unlock& u : kUnlocks) {
    if (u.level == level) AddPlanetIdToKnownPlanetIdList(u.planet);
  }
}

// Adding a planet twice has no effect, so GetKnownPlanetCount does not grow when a level is
// replayed. The change is not saved here; the caller needs a SaveData afterwards.
void DuzeDataController::AddPlanetIdToKnownPlanetIdList(int32_t planetId) {
  std::vector<int32_t>& list = Record().KnownPlanetIdList;
  if (std::find(list.begin(), list.end(), planetId) == list.end()) list.push_back(planetId);
}

bool DuzeDataController::CheckIfPlanetIsKnown(int32_t planetId) {
  const std::vector<int32_t>& list = Record().KnownPlanetIdList;
  return std::find(list.begin(), list.end(), planetId) != list.end();
}

int32_t DuzeDataController::GetKnownPlanetCount() {
  return static_cast<int32_t>(Record().KnownPlanetIdList.size());
}

void DuzeDataController::AddPlanetIdToDiscoveredPlanetIdList(int32_t /*planetId*/) {}

bool DuzeDataController::CheckIfPlanetIsDiscovered(int32_t /*planetId*/) { return true; }

// ---------------------------------------------------------------- advertisements

void DuzeDataController::SetNoAdPurchased(bool value) {
  Record().IsNoAdPurchased = value;
  // Asks for an upload as well as the local write, so the purchase is also put into the cloud
  // copy.
  SaveData(true);
}

bool DuzeDataController::IsNoAdPurchased() { return Record().IsNoAdPurchased; }

// Held in memory until some later call saves the record.
void DuzeDataController::SetAdLastSeen() { Record().AdLastSeen = eng::DateTime::Now(); }

eng::DateTime DuzeDataController::GetAdLastSeen() { return Record().AdLastSeen; }

// ---------------------------------------------------------------- uncalled

bool DuzeDataController::GetHasSeenOutro() { return Record().HasSeenOutro; }

void DuzeDataController::SetOutroSeen(bool value) {
  Record().HasSeenOutro = value;
  SaveData(false);
}

int32_t DuzeDataController::GetTotalDeathCount() { return Record().TotalDeathCount; }

void DuzeDataController::SetTotalDeathCount(int32_t val) {
  Record().TotalDeathCount = val;
  SaveData(false);
}

void DuzeDataController::SetStars(int32_t levelNumber, int32_t starCount) {
  // A level outside 0 to 31 is ignored and causes no save.
  if (levelNumber < 0 || levelNumber >= DuzeData::kStarSlots) return;
  std::vector<int32_t>& stars = Record().StarCounts;
  // A file from before the stars has none: the slots are made on first write.
  if (stars.size() < static_cast<size_t>(DuzeData::kStarSlots)) stars.resize(DuzeData::kStarSlots, 0);
  // Taken after the resize, which may move the elements and would leave an earlier reference
  // dangling.
  int32_t& slot = stars[static_cast<size_t>(levelNumber)];
  // The best result stays: with 2 stored, 1 leaves 2 and 3 replaces it.
  slot = std::max(slot, starCount);
  SaveData(false);
}

int32_t DuzeDataController::GetStars(int32_t levelnumber) {
  const std::vector<int32_t>& stars = Record().StarCounts;
  // The list's own size is tested too, since an old record may hold fewer than 32 entries and
  // reading does not extend it.
  if (levelnumber < 0 || levelnumber >= DuzeData::kStarSlots ||
      static_cast<size_t>(levelnumber) >= stars.size())
    return 0;
  return stars[static_cast<size_t>(levelnumber)];
}

int32_t DuzeDataController::GetTotalStars() {
  int32_t total = 0;
  for (int32_t stars : Record().StarCounts) total += stars;
  return total;
}

// Changes memory only, unlike AddSciencePoint and AddRobit, which save.
void DuzeDataController::AddMineral(int32_t mineralNumber) { Record().MineralCount += mineralNumber; }

int32_t DuzeDataController::GetMineralCount() { return Record().MineralCount; }

void DuzeDataController::AddMaxHealth(int32_t amount, bool /*notify*/) {
  DuzeData& d = Record();
  // Refuses only a change that is not positive on a maximum that is not positive: 0 with -5 stays
  // 0, while 0 with 20 becomes 20.
  if (amount <= 0 && d.MaxHealth <= 0) return;
  d.MaxHealth += amount;
}

void DuzeDataController::AddMaxHealthWithMultiplier(int32_t multiplier, bool /*notify*/) {
  Record().MaxHealth *= multiplier;
}

// Copies the flags once, so an ability given or removed later reaches the player object only when
// this is called again.
void DuzeDataController::SetPlayerAbilities(Duze& pc) {
  const DuzeData& d = Record();
  pc.CanUseMineralSensors = d.CanUseMineralSensors;
  pc.CanUseSmallerGun = d.CanUseSmallerGun;
  pc.CanUseLaserGun = d.CanUseLaserGun;
  pc.CanUseGravityGun = d.CanUseGravityGun;
  pc.CanUseSonicGun = d.CanUseSonicGun;
  pc.CanUseSpiderDroneGun = d.CanUseSpiderDroneGun;
  SaveData(false);
}

// ---------------------------------------------------------------- sign-in, merge and upload

eng::Task<> DuzeDataController::StartAuthentication() {
  // Asked before anything below touches the store, so it tells the state at the start. It is used
  // for the log alone.
  const bool hasOldLocalState = StorageManager::HasLocalSave<DuzeData>();

  // Lowered first, or a success from an earlier sign-in would end the wait below at once.
  gameCenterLoggedIn = false;
  eng::GameServices& services = eng::GameServices::Current();
  services.Activate();
  services.Authenticate([](eng::SignInStatus status) {
    // Only success is noted. A refusal looks the same as no answer, so the loop then runs for its
    // full time.
    if (status == eng::SignInStatus::Success) gameCenterLoggedIn = true;
  });

  float waited = 0.f;
  // Sign-in is optional: when the time is up, the method goes on with the local record.
  while (waited < kSignInWaitSeconds && !gameCenterLoggedIn) {
    // Unscaled time keeps the limit running while the game's time scale is zero.
    waited += eng::Time::unscaledDeltaTime();
    co_await eng::NextFrame();
  }

  eng::Log::Message(std::string("[LOADGAME] Has old local state: ") + Flag(hasOldLocalState));
  eng::Log::Message(std::string("[LOADGAME] GameCenter login successful: ") + Flag(gameCenterLoggedIn));

  // The shared pointer keeps this record alive across the cloud request, during which the method
  // is suspended.
  const std::shared_ptr<DuzeData> local = StorageManager::Data<DuzeData>();
  if (!local) throw eng::NullReference("The saved progress is none.");
  // Stays empty unless a better cloud record is found, and empty means that the local one is kept.
  std::optional<DuzeData> cloud;
  if (gameCenterLoggedIn) {
    // Trouble with fetching or reading the cloud copy is logged and does not stop the start: the
    // player continues with local progress.
    try {
      const std::optional<vexa::Cloud::Bytes> bytes = co_await vexa::Cloud::GetData();
      if (bytes) {
        eng::Box box;
        // Both are needed, a successful load and a filled box, before the content may be taken as
        // a record.
        if (vexa::JsonSerializer::Instance().TryLoad(eng::meta::TypeOf<DuzeData>(), box,
                                                     std::span<const uint8_t>(*bytes)) &&
            box) {
          DuzeData& candidate = box.As<DuzeData>();
          // The record with more completions wins as a whole; fields are not mixed. With 7 local
          // and 8 in the cloud the cloud is taken, and a tie of 7 and 7 keeps the local one.
          if (local->CompletedLevels < candidate.CompletedLevels) cloud = std::move(candidate);
        }
      }
    } catch (const std::exception& e) {
      eng::Log::Exception(e);
      cloud.reset();
    }
  }

  // The cloud record is moved, the local one copied because the store still holds it. Either way
  // SetDuzeData runs, so from here on currentDuzeData_ is set from the store.
  SetDuzeData(cloud ? std::move(*cloud) : DuzeData(*local));
}

// A request made during an upload is dropped, not queued.
void DuzeDataController::TrySaveToCloud() {
  if (isCloudSaveInProgress) return;
  SaveToCloud();
}

// Starts the upload and returns without waiting for it. The progress flag is not tested here, so
// callers that may overlap should use TrySaveToCloud.
void DuzeDataController::SaveToCloud() { Upload().Forget(); }

// Writes the same flag the sign-in loop watches, so true ends that wait at its next check.
void DuzeDataController::AuthenticationCallback(bool logInSuccess) { gameCenterLoggedIn = logInSuccess; }

// Resets the controller's own statics only; the storage manager keeps its record, and Record()
// will ask it again.
void DuzeDataController::ResetForTests() {
  currentDuzeData_.reset();
  isCloudSaveInProgress = false;
  gameCenterLoggedIn = false;
}

}  // namespace game
