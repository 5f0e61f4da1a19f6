/*
 * Checks how the progress record is created, written as JSON, read back and brought up to date on
 * loading. Changes go through DuzeDataController into the live record held by StorageManager and
 * from there into the local file. The tests work from both ends: they change progress and read the
 * file's text, or plant a file and load it. A planted file has to be written before Reload, which
 * drops the live record and builds a new one from what is on disk.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/time/DateClock.h"
#include "game/DuzeDataController.h"
#include "game/LevelCompletition.h"
#include "tests/game/GameFixture.h"
#include "tests/game/SavedProgressHelpers.h"

namespace game {
namespace {

using testing::LocalText;
using testing::Record;
using testing::WriteLocal;

class RecordTest : public testing::GameFixture {
 protected:
  // As a new run: the store forgets its live record; the file stays.
  static std::shared_ptr<DuzeData> Reload() {
    // Both resets have to come before Data, which would otherwise hand back the live record
    // without reading the file.
    vexa::StorageManager::ResetForTests();
    DuzeDataController::ResetForTests();
    return vexa::StorageManager::Data<DuzeData>();
  }
  // Bypasses the serializer, so the file can be malformed or lack members. Unlike WriteLocal, it
  // does not create the folder itself.
  static void WriteLocalText(const std::string& text) {
    vexa::FileHelper::WriteAllText(testing::LocalFile(), text);
  }
};

// Compared as exact text, so member order, number format and spacing all count. A member added to
// the record, or a changed default, needs the same change here. The identity is replaced by a
// fixed mark because it differs for each record.
constexpr const char* kNewRecord =
    R"({"DUZE_BS_VERSION":0,"MusicVolume":1,"SoundVolume":1,"SelectedLanguage":"en","SelectedControl":"rh",)"
    R"("SelectedShootControl":"as","VibrationEnabled":true,"AutoUseEnabled":false,"MaxHealth":100,)"
    R"("HealthCost":-5,"MaxStamina":100,"StaminaCost":-2,"SciencePoint":0,"MineralCount":0,"RobitCount":0,)"
    R"("BackpackMax":3,"EnergyCellCount":0,"EnergyCellValue":20,"RepairKitCount":0,"RepairKitValue":50,)"
    R"("ShieldCount":0,"ShieldValue":10,"PurchasedRepairKitCount":0,"PurchasedEnergyCellCount":0,)"
    R"("PurchasedShieldCount":0,"PickedUpObjects":[],"ClearedWaspNests":[],"LevelMaxMineralCount":[],)"
    R"("LevelMaxMineralVal":[],"LevelMineralCount":[],"LevelMineralVal":[],"TotalDeathCount":0,)"
    R"("UserID":"<guid>","CompletedLevels":0,"CompletedLevelsForPlanet":[],"DiscoveredPlanetIdList":[1,2,3],)"
    R"("KnownPlanetIdList":[1],"SensorsLevel":1,"HullIntegrityLevel":1,"EnergyLevel":1,"EngineLevel":1,)"
    R"("LG_FirePower":1,"LG_FireRate":1,"LG_Cooldown":1,"LG_PowerSource":1,"GG_PowerSource":1,)"
    R"("CanUseMineralSensors":false,"CanUseSmallerGun":false,"CanUseLaserGun":false,"CanUseGravityGun":false,)"
    R"("CanUseSonicGun":false,"HaveCompletedTutorial":false,"CanUseShield":false,"CanUseSpiderDroneGun":false,)"
    R"("HaveCompletedUpgradeTutorial":false,"HaveCompleteShopTutorial":false,)"
    R"("StarCounts":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("HasSeenIntro":false,"HasSeenOutro":false,"PurchasedItems":[],"FathershipProgressLevel":0,"RunLevelID":0,)"
    R"("IsEndGameReached":false,"IsNoAdPurchased":false,"AdLastSeen":"0001-01-01T00:00:00.0000000"})";

TEST_F(RecordTest, ANewRecordIsWrittenWithEveryMemberInOrder) {
  // The clock is set to 2024 while the expected AdLastSeen stays in year 1, so a new record must
  // not take the current time.
  eng::ManualDateClock clock(eng::DateTime(2024, 5, 6, 7, 8, 9, eng::DateTimeKind::Utc));
  DuzeDataController::SaveData(false);
  std::string text = LocalText();
  const std::regex guid("\"UserID\":\"([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})\"");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, guid)) << text;
  // The identity is compared with the live record before it is masked, because the text comparison
  // below can no longer see it.
  EXPECT_EQ(m[1].str(), DuzeDataController::GetDuzeData()->UserID);
  text = std::regex_replace(text, guid, "\"UserID\":\"<guid>\"");
  EXPECT_EQ(text, kNewRecord);
  EXPECT_TRUE(world.log().Contains("Creating new user..."));
}

TEST_F(RecordTest, EveryNewRecordHasItsOwnIdentity) {
  // Copied as a string, because the reset gives the controller's record a new identity.
  const std::string first = DuzeDataController::GetDuzeData()->UserID;
  DuzeDataController::ResetDuzeData();
  EXPECT_NE(DuzeDataController::GetDuzeData()->UserID, first);
}

TEST_F(RecordTest, ARecordRoundTripsThroughItsFile) {
  // The offset matters: 07:08:09.123 UTC plus two hours is stored as 09:08:09.1230000, the local
  // time with no offset written after it.
  eng::ManualDateClock clock(eng::DateTime(2024, 5, 6, 7, 8, 9, 123, eng::DateTimeKind::Utc),
                             eng::TimeSpan::FromHours(2));
  DuzeDataController::SetAdLastSeen();
  DuzeDataController::AddPickedUpObjectIDs({"Desert_3_1", "Desert_3_2"});
  DuzeDataController::AddLevelMineralVal("Desert_3", 14);
  // Index 31 is the last of the 32 star slots.
  DuzeDataController::SetStars(31, 2);
  DuzeDataController::SetMusicVolume(0.35f);
  DuzeDataController::SetCurrentShootControl(1);
  DuzeDataController::AddCompletedLevelsForPlanet("Ruin", 4);
  // A copy of the whole record, so that the comparisons after the reload have values independent
  // of the live one.
  const DuzeData before = *DuzeDataController::GetDuzeData();
  const std::string text = LocalText();
  EXPECT_NE(text.find("\"AdLastSeen\":\"2024-05-06T09:08:09.1230000\""), std::string::npos) << text;

  const auto after = Reload();
  EXPECT_EQ(after->AdLastSeen.Ticks(), before.AdLastSeen.Ticks());
  EXPECT_EQ(after->PickedUpObjects, before.PickedUpObjects);
  EXPECT_EQ(after->LevelMineralVal, before.LevelMineralVal);
  EXPECT_EQ(after->StarCounts, before.StarCounts);
  EXPECT_EQ(after->MusicVolume, 0.35f);
  // The control was set by number and is stored as a short code: 1 becomes "ts".
  EXPECT_EQ(after->SelectedShootControl, "ts");
  // The planet's name is lower-cased when the entry is built, so Ruin and 4 give ruin_4.
  EXPECT_EQ(after->CompletedLevelsForPlanet, std::vector<std::string>{"ruin_4"});
  EXPECT_EQ(after->UserID, before.UserID);
  // Saving without a change has to reproduce the text exactly, which also covers the members not
  // compared one by one above.
  vexa::StorageManager::Save<DuzeData>();
  EXPECT_EQ(LocalText(), text) << "written again unchanged";
}

TEST_F(RecordTest, RebuildsGrantAtMostOneAbilityEach) {
  // A rebuild grants the first ability that is due and still missing, then stops. With 5 completed
  // levels, loading grants the sensors and the next rebuild the shield. With 2 the sensors are
  // granted but the shield is not, even the second time, while 3 is enough for both. Zero and
  // negative counts grant nothing.
  struct Case {
    int32_t completed;
    bool sensorsFirst, shieldFirst;    // after the load's rebuild
    bool sensorsSecond, shieldSecond;  // after one more
  } cases[] = {
      {5, true, false, true, true},    {3, true, false, true, true},     {2, true, false, true, false},
      {0, false, false, false, false}, {-4, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.completed);
    DuzeData d = Record(c.completed, "id");
    WriteLocal(d);
    // Loading already runs one rebuild, so the explicit OnReBuild below is the second.
    const auto loaded = Reload();
    EXPECT_EQ(loaded->CanUseMineralSensors, c.sensorsFirst);
    EXPECT_EQ(loaded->CanUseShield, c.shieldFirst);
    loaded->OnReBuild();
    EXPECT_EQ(loaded->CanUseMineralSensors, c.sensorsSecond);
    EXPECT_EQ(loaded->CanUseShield, c.shieldSecond);
  }
  EXPECT_TRUE(world.log().Contains("CanUseShield: True"));
  EXPECT_TRUE(world.log().Contains("CanUseMineralSensors: False"));
}

TEST_F(RecordTest, AnOldFileWithoutListsLoadsAndTheFirstIdentifierMakesTheList) {
  WriteLocalText(R"({"CompletedLevels":2,"RobitCount":40})");
  const auto loaded = Reload();
  EXPECT_EQ(loaded->RobitCount, 40);
  EXPECT_TRUE(loaded->PickedUpObjects.empty());
  EXPECT_FALSE(DuzeDataController::IsObjectPickedUp("Level_1_1"));
  DuzeDataController::AddPickedUpObjectIDs({"Level_1_1"});
  EXPECT_TRUE(DuzeDataController::IsObjectPickedUp("Level_1_1"));
  // The file has no StarCounts, so reading a slot must cope with the missing list. The first
  // SetStars then makes it at its full length of 32, not just up to index 4.
  EXPECT_EQ(DuzeDataController::GetStars(4), 0) << "no stars in an old file";
  DuzeDataController::SetStars(4, 3);
  EXPECT_EQ(DuzeDataController::GetStars(4), 3);
  EXPECT_EQ(DuzeDataController::GetTotalStars(), 3);
  // The loaded pointer is the live record itself, so changes made through the controller show up
  // in it.
  EXPECT_EQ(loaded->StarCounts.size(), 32u);
  EXPECT_NE(LocalText().find("\"PickedUpObjects\":[\"Level_1_1\"]"), std::string::npos);
}

TEST_F(RecordTest, TheVersionStaysZero) {
  // Three different routes are used, a completed level, a tally and a replacement of the whole
  // record, so that any of them raising the version would show.
  DuzeDataController::SetCompletedLevels();
  DuzeDataController::AddRobit(10);
  DuzeDataController::SetDuzeData(*DuzeDataController::GetDuzeData());
  EXPECT_NE(LocalText().find("\"DUZE_BS_VERSION\":0,"), std::string::npos);
  EXPECT_EQ(Reload()->DUZE_BS_VERSION, 0);
}

TEST_F(RecordTest, AnyBytesAsTheLocalFileGiveAWorkingRecord) {
  // The entries go from broken text, through valid JSON that is not an object, to objects whose
  // members have the wrong type or a number too large for 32 bits. The last one holds level
  // entries with a non-numeric, missing, negative or oversized value.
  const std::string files[] = {
      "",
      "{",
      "null",
      "[1,2]",
      "\"text\"",
      "\xff\xfe\x00\x01",
      R"({"CompletedLevels":"many"})",
      R"({"StarCounts":5,"PickedUpObjects":{"a":1}})",
      R"({"AdLastSeen":"yesterday"})",
      R"({"CompletedLevels":99999999999999})",
      R"({"LevelMineralVal":["Level_1-x","Level_1","-5","Level_2-99999999999"]})",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    WriteLocalText(file);
    const auto loaded = Reload();
    ASSERT_TRUE(loaded);
    // Every tally and setter works on it.
    EXPECT_GE(DuzeDataController::GetCollectedMineralVal(), 0);
    // Slot 40 lies beyond the 32 slots and has to give 0 instead of reading past the list.
    EXPECT_EQ(DuzeDataController::GetStars(40), 0);
    DuzeDataController::AddLevelMineralVal("Level_1", 3);
    // The new value has to be found even when the file already held unusable Level_1 entries.
    EXPECT_EQ(DuzeDataController::GetLevelMineralVal("Level_1"), 3);
    DuzeDataController::AddRobit(1);
    // Bad input must not surface as a logged exception; a single one would fail the check.
    EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u);
  }
}

TEST_F(RecordTest, TheLevelCompletionRecordIsAPlainPair) {
  const LevelCompletition l;
  EXPECT_EQ(l.LevelNumber, 0);
  EXPECT_EQ(l.CollectedMineralCount, 0);
  // The registered name carries no namespace and keeps the type's spelling, so renaming the type
  // or its registration breaks this check.
  EXPECT_EQ(eng::meta::TypeOf<LevelCompletition>().FullName(), "LevelCompletition");
}

}  // namespace
}  // namespace game
