// The three per-name record controllers: reads by resource name, editor files by RecordFolder.
#include "game/ExchangeableMineralDataController.h"
#include "game/LevelSettingsDataController.h"
#include "game/SettingBackgroundDataController.h"
#include "game/detail/RecordFolder.h"
#include "game/detail/Tables.h"

namespace game {

namespace {
// Each folder object fixes the path and file prefix for one record type. The objects are const and
// shared by all calls; the list of loaded records belongs to the controller and is passed in where
// it is needed.
const detail::RecordFolder<LevelSettingsData> kLevels("/Resources/Levels", "LevelData_");
const detail::RecordFolder<ExchangeableMineralData> kMinerals("/Resources/Minerals", "MineralData_");
const detail::RecordFolder<SettingBackgroundData> kBackgrounds("/Resources/CameraBackgrounds",
                                                               "SettingBackgroundData_");
}  // namespace

std::optional<LevelSettingsData> LevelSettingsDataController::GetLevelSettings(std::string_view levelName) {
  // The resource name repeats the folder and prefix given to kLevels, without "/Resources/", so
  // the two must change together. A level named "Ruin2" is read from "Levels/LevelData_Ruin2".
  return detail::ReadRecord<LevelSettingsData>("Levels/LevelData_" + std::string(levelName));
}
void LevelSettingsDataController::SaveLevelSettings(const std::string& lvlName, LevelSettingsData levelData) {
  // The record is taken by value, so the caller's copy keeps its own name. Overwriting the field
  // here keeps the stored name in step with the file name, whatever the record held before.
  levelData.LevelName = lvlName;
  kLevels.Save(lvlName, levelData, _currentLevelSettingsData);
}
void LevelSettingsDataController::SaveLevelSettingsBuild(const std::string& lvlName,
                                                         LevelSettingsData levelData) {
  levelData.LevelName = lvlName;
  // Unlike Save, this call is not handed the controller's list, only the name and the record.
  kLevels.SaveBuild(lvlName, levelData);
}
const std::vector<LevelSettingsData>& LevelSettingsDataController::GetAllLevelSettingsData() {
  // The controller's own list is passed along, the same one that SaveLevelSettings hands to Save,
  // so both work on one set of records.
  return kLevels.All(_currentLevelSettingsData);
}

ExchangeableMineralData ExchangeableMineralDataController::GetExchangeableMinerals(
    const eng::TextAsset& textAsset) {
  // The caller supplies the asset, so no resource name is built here. The result is not optional:
  // text that is not a JSON object raises an ArgumentError instead of giving an empty result.
  return eng::RecordJson::FromJson<ExchangeableMineralData>(textAsset.text());
}
void ExchangeableMineralDataController::SaveMineralSettings(const std::string& mineralName,
                                                            ExchangeableMineralData data) {
  // The name argument wins over the one in the record, as it also names the file.
  data.Name = mineralName;
  kMinerals.Save(mineralName, data, _exchangeableMineralData);
}
void ExchangeableMineralDataController::SaveMineralSettingsBuild(const std::string& mineralName,
                                                                 ExchangeableMineralData data) {
  data.Name = mineralName;
  kMinerals.SaveBuild(mineralName, data);
}
const std::vector<ExchangeableMineralData>&
ExchangeableMineralDataController::GetAllExchangeableMineralData() {
  return kMinerals.All(_exchangeableMineralData);
}
void ExchangeableMineralDataController::DeleteMineralSettings(const std::string& mineralName) {
  // Deleting needs just the name and the shared list, so the list can follow the change on disk.
  kMinerals.Delete(mineralName, _exchangeableMineralData);
}

std::optional<SettingBackgroundData> SettingBackgroundDataController::GetSettingBackgrounds(
    std::string_view settingName) {
  // The prefix must match the one given to kBackgrounds, or records saved there would not be found
  // by name. The view is copied into a string because it cannot be joined to a literal with +
  // directly.
  return detail::ReadRecord<SettingBackgroundData>("CameraBackgrounds/SettingBackgroundData_" +
                                                   std::string(settingName));
}
void SettingBackgroundDataController::SaveSettingBackgrounds(const std::string& settingName,
                                                             SettingBackgroundData data) {
  // SettingName is this record's counterpart of LevelName and Name, and is likewise forced to
  // match the file.
  data.SettingName = settingName;
  kBackgrounds.Save(settingName, data, _settingBackgroundData);
}
void SettingBackgroundDataController::SaveSettingBackgroundsBuild(const std::string& settingName,
                                                                  SettingBackgroundData data) {
  data.SettingName = settingName;
  // The name is set on the record first, so a build file carries the same SettingName as one
  // written by SaveSettingBackgrounds.
  kBackgrounds.SaveBuild(settingName, data);
}
const std::vector<SettingBackgroundData>& SettingBackgroundDataController::GetAllSettingBackgroundData() {
  return kBackgrounds.All(_settingBackgroundData);
}

}  // namespace game
