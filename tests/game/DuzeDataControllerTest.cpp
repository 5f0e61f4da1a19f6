/*
 * Checks the static interface of DuzeDataController against the live record and against the save
 * file it is written to. Tests act through the controller, then read the result back through a
 * getter, straight from the record's fields, or as text in the file, which shows whether a change
 * stayed in memory or was saved. Most groups start with a new record installed as the current one;
 * the last group installs none and follows the fallback to the storage manager's record. Tuning
 * values come from JSON tables that a test puts in place before it calls the getters that read
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/localisation/Localisation.h"
#include "engine/time/DateClock.h"
#include "game/DuzeDataController.h"
#include "tests/game/GameFixture.h"
#include "tests/game/SavedProgressHelpers.h"

namespace game {
namespace {

using C = DuzeDataController;
using Consumables = C::Consumables;
using U = C::UpgradePanelGUIElements;
using testing::LocalFile;
using testing::LocalFileExists;
using testing::LocalText;
using Strings = std::vector<std::string>;

// Tests that need a current record. Installing one also saves, so the file already exists when a
// test body starts.
class ControllerTest : public testing::GameFixture {
 protected:
  // The base set-up comes first, since the storage call after it relies on the fixture's
  // surroundings.
  void SetUp() override {
    GameFixture::SetUp();
    // The record the boot installs: a new one.
    C::SetDuzeData(*vexa::StorageManager::Data<DuzeData>());
  }
  // Looks up the current record on each call, so it follows a replacement. A reference kept across
  // SetDuzeData or ResetDuzeData would still point at the old record. There must be a current
  // record, as the pointer is not checked.
  static DuzeData& D() { return *C::currentDuzeData(); }
  // Puts these JSON rows in place as the tuning table.
  void Variables(const char* rows) { Resource("Settings/Variables", rows); }
  // A running total for the test's world, so a test that expects a new warning compares the counts
  // before and after.
  size_t Warnings() { return world.log().Count(eng::LogType::Warning); }
};

// ---------------------------------------------------------------- which operations write

TEST_F(ControllerTest, SettersSaveExceptTheListedOnes) {
  // Saving does not depend on whether anything changed: the "outside" and "of none" rows pass
  // values that the controller ignores, and still expect a file. The rows that expect none belong
  // to operations that change only the record in memory, and their callers must save later.
  struct Case {
    const char* name;
    std::function<void()> op;
    bool writes;
  } cases[] = {
      {"SetSoundVolume", [] { C::SetSoundVolume(0.5f); }, true},
      {"SetMusicVolume", [] { C::SetMusicVolume(0.5f); }, true},
      {"SetCurrentControl", [] { C::SetCurrentControl(1); }, true},
      {"SetCurrentControl outside", [] { C::SetCurrentControl(7); }, true},
      {"SetCurrentShootControl", [] { C::SetCurrentShootControl(0); }, true},
      {"SetCurrentShootControl outside", [] { C::SetCurrentShootControl(5); }, true},
      {"SetCurrentVibration", [] { C::SetCurrentVibration(0); }, true},
      {"SetCurrentAutoUse", [] { C::SetCurrentAutoUse(1); }, true},
      {"SetCurrentLanguage", [] { C::SetCurrentLanguage(1); }, true},
      {"SetCurrentLanguage outside", [] { C::SetCurrentLanguage(4); }, true},
      {"SetCompleteTutorial", [] { C::SetCompleteTutorial(true); }, true},
      {"SetCompleteUpgradeTutorial", [] { C::SetCompleteUpgradeTutorial(true); }, true},
      {"SetCompleteShopTutorial", [] { C::SetCompleteShopTutorial(true); }, true},
      {"SetIntroSeen", [] { C::SetIntroSeen(true); }, true},
      {"SetIsEndGameReached", [] { C::SetIsEndGameReached(); }, true},
      {"SetCompletedLevels", [] { C::SetCompletedLevels(); }, true},
      {"SetFathershipProgressLevel", [] { C::SetFathershipProgressLevel(2); }, true},
      {"UpdateRunLevelID", [] { C::UpdateRunLevelID(); }, true},
      {"AddSciencePoint", [] { C::AddSciencePoint(-3); }, true},
      {"AddRobit", [] { C::AddRobit(12); }, true},
      {"SetBackpackMax", [] { C::SetBackpackMax(2, true); }, true},
      {"SetConsumableCount", [] { C::SetConsumableCount(Consumables::Repair, 1, 1); }, true},
      {"SetConsumableCount of none", [] { C::SetConsumableCount(Consumables::Mothership, 1, 1); }, true},
      {"SetConsumableValue", [] { C::SetConsumableValue(Consumables::Energy, 5, 2); }, true},
      {"SetPurchasedConsumableCount", [] { C::SetPurchasedConsumableCount(Consumables::Shield, 1); }, true},
      {"SetPurchasedConsumableCount of none", [] { C::SetPurchasedConsumableCount(Consumables::None, 1); },
       true},
      {"SetUpgradeElementLevel", [] { C::SetUpgradeElementLevel(U::Engine, 3); }, true},
      {"SetUpgradeElementLevel outside", [] { C::SetUpgradeElementLevel(static_cast<U>(9), 3); }, true},
      {"GiveAbility", [] { C::GiveAbility(AbilityTypes::LaserGun); }, true},
      {"GiveAbility outside", [] { C::GiveAbility(static_cast<AbilityTypes>(7)); }, true},
      {"RemoveAbility", [] { C::RemoveAbility(AbilityTypes::Shield); }, true},
      {"AddLevelMaxMineralCount", [] { C::AddLevelMaxMineralCount("Level_1", 9); }, true},
      {"AddLevelMaxMineralVal", [] { C::AddLevelMaxMineralVal("Level_1", 9); }, true},
      {"AddLevelMineralCount", [] { C::AddLevelMineralCount("Level_1", 9); }, true},
      {"AddLevelMineralVal", [] { C::AddLevelMineralVal("Level_1", 9); }, true},
      {"AddCompletedLevelsForPlanet", [] { C::AddCompletedLevelsForPlanet("Level", 1); }, true},
      {"SetNoAdPurchased", [] { C::SetNoAdPurchased(true); }, true},
      {"SetOutroSeen", [] { C::SetOutroSeen(true); }, true},
      {"SetTotalDeathCount", [] { C::SetTotalDeathCount(4); }, true},
      {"SetStars", [] { C::SetStars(2, 3); }, true},
      {"SaveData", [] { C::SaveData(false); }, true},
      {"ResetDuzeData", [] { C::ResetDuzeData(); }, true},
      {"SetDuzeData", [] { C::SetDuzeData(DuzeData()); }, true},
      {"SetAdLastSeen", [] { C::SetAdLastSeen(); }, false},
      {"UnlockNextPlanet", [] { C::UnlockNextPlanet("Level", 8); }, false},
      {"AddPlanetIdToKnownPlanetIdList", [] { C::AddPlanetIdToKnownPlanetIdList(4); }, false},
      {"AddPlanetIdToDiscoveredPlanetIdList", [] { C::AddPlanetIdToDiscoveredPlanetIdList(4); }, false},
      {"AddPickedUpObjectIDs", [] { C::AddPickedUpObjectIDs({"Level_1_1"}); }, false},
      {"AddPickedUpObjectID", [] { C::AddPickedUpObjectID("Level_1_2"); }, false},
      {"AddClearedWaspNestIDs", [] { C::AddClearedWaspNestIDs({"Level_1_wn_1"}); }, false},
      {"AddMineral", [] { C::AddMineral(3); }, false},
      {"AddMaxHealth", [] { C::AddMaxHealth(10, true); }, false},
      {"AddMaxHealthWithMultiplier", [] { C::AddMaxHealthWithMultiplier(2, false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With the file gone beforehand, its presence afterwards can come only from this operation.
    // Removing a file that is not there is no error, which matters after a row that wrote nothing.
    std::filesystem::remove(LocalFile());
    c.op();
    EXPECT_EQ(LocalFileExists(), c.writes);
  }
}

TEST_F(ControllerTest, AChangeWithoutASaveReachesTheFileWithTheNextSave) {
  // Declaring the clock is enough to fix the time the controller sees; it has to stay in scope
  // until SetAdLastSeen has run.
  eng::ManualDateClock clock(eng::DateTime(2030, 1, 2, 3, 4, 5, eng::DateTimeKind::Utc));
  const std::string before = LocalText();
  C::SetAdLastSeen();
  C::UnlockNextPlanet("Level", 8);
  EXPECT_EQ(LocalText(), before);
  // Any saving operation writes the whole record, so the two earlier changes go out along with the
  // robit.
  C::AddRobit(1);
  // A new record knows planet 1, and finishing level 8 of "Level" adds planet 2.
  EXPECT_NE(LocalText().find("\"KnownPlanetIdList\":[1,2]"), std::string::npos);
  EXPECT_NE(LocalText().find("\"AdLastSeen\":\"2030-01-02T03:04:05.0000000\""), std::string::npos);
}

// ---------------------------------------------------------------- index mappings

TEST_F(ControllerTest, SettingIndicesMapToTheirTexts) {
  C::SetCurrentShootControl(5);
  EXPECT_EQ(C::GetCurrentShootControl(), "as") << "an index outside changes nothing";
  struct Shoot {
    int32_t ind;
    const char* stored;
    int32_t readBack;
  } shoots[] = {{0, "js", 0}, {1, "ts", 1}, {2, "as", 2}, {-1, "as", 2}, {3, "as", 2}};
  // The rows share one record and their order matters: -1 and 3 come after index 2, so they must
  // leave "as" in place.
  for (const Shoot& s : shoots) {
    SCOPED_TRACE(s.ind);
    C::SetCurrentShootControl(s.ind);
    EXPECT_EQ(C::GetCurrentShootControl(), s.stored);
    EXPECT_EQ(C::GetCurrentShootControlInd(), s.readBack);
  }
  struct Text {
    // These functions turn an index into text without looking at the record. Outside the range
    // they fall back to the first text, unlike the setters, which keep the stored one: index 3
    // gives "js" here, while SetCurrentShootControl(3) changes nothing.
    std::function<std::string(int32_t)> byInd;
    Strings expected;  // for -1, 0, 1, 2, 3
  } texts[] = {
      {C::GetControlByInd, {"rh", "rh", "lh", "rh", "rh"}},
      {C::GetShootControlByInd, {"js", "js", "ts", "as", "js"}},
      {C::GetVibrationControlByInd, {"disabled", "disabled", "enabled", "disabled", "disabled"}},
      {C::GetAutoUseByInd, {"disabled", "disabled", "enabled", "disabled", "disabled"}},
      {C::GetLanguageByInd, {"English", "English", "Magyar", "English", "English"}},
  };
  for (const Text& t : texts) {
    // The list starts at index -1, hence the shift by one: -1 reads slot 0 and 3 reads slot 4.
    for (int32_t i = -1; i <= 3; ++i) EXPECT_EQ(t.byInd(i), t.expected[static_cast<size_t>(i + 1)]) << i;
  }
}

TEST_F(ControllerTest, UnknownStoredSettingsReadAsTheFirstIndex) {
  struct Case {
    const char* control;
    int32_t controlInd;
    const char* shoot;
    int32_t shootInd;
  } cases[] = {
      {"xx", 0, "xx", 0}, {"lh", 1, "ts", 1}, {"rh", 0, "js", 0}, {"", 0, "AS", 0}, {"LH", 0, "as", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // Written straight to the record, past the setters, as a text from an old or edited file would
    // arrive. The match is exact, so "LH" and "AS" count as unknown and read as index 0.
    D().SelectedControl = c.control;
    D().SelectedShootControl = c.shoot;
    EXPECT_EQ(C::GetCurrentControlInd(), c.controlInd);
    EXPECT_EQ(C::GetCurrentShootControlInd(), c.shootInd);
  }
  C::SetCurrentControl(1);
  EXPECT_EQ(C::GetCurrentControl(), "lh");
  // One past the last index: the stored "lh" must survive.
  C::SetCurrentControl(2);
  EXPECT_EQ(C::GetCurrentControl(), "lh");
  C::SetCurrentControl(0);
  EXPECT_EQ(C::GetCurrentControl(), "rh");
}

TEST_F(ControllerTest, OnOffSettingsAreOnExactlyForOne) {
  for (int32_t ind : {1, 0, 2, -1}) {
    C::SetCurrentVibration(ind);
    C::SetCurrentAutoUse(ind);
    // Only 1 means on. The index read back is therefore 1 or 0, and a 2 or -1 that was passed in
    // does not come back.
    EXPECT_EQ(C::GetCurrentVibration(), ind == 1);
    EXPECT_EQ(C::GetCurrentVibrationInd(), ind == 1 ? 1 : 0);
    EXPECT_EQ(C::GetCurrentAutoUse(), ind == 1);
    EXPECT_EQ(C::GetCurrentAutoUseInd(), ind == 1 ? 1 : 0);
  }
  C::SetCurrentLanguage(1);
  // The record holds the locale code, not the display name that GetLanguageByInd returns for the
  // same index.
  EXPECT_EQ(C::GetCurrentLanguage(), "hu");
  C::SetCurrentLanguage(3);
  EXPECT_EQ(C::GetCurrentLanguage(), "hu");
  C::SetCurrentLanguage(0);
  EXPECT_EQ(C::GetCurrentLanguage(), "en");
}

TEST_F(ControllerTest, TheLanguageIndexIsTheSelectedLocalesPlace) {
  // The order of this table defines the index: "en" is 0 and "hu" is 1. Swapping the rows would
  // swap the results below.
  Resource("Localization/Locales", R"([{"code":"en","name":"English"},{"code":"hu","name":"Magyar"}])");
  auto& localisation = eng::Localisation::Of(world.world());
  localisation.SetSelectedLocale("en");
  EXPECT_EQ(C::GetCurrentLanguageInd(), 0);
  localisation.SetSelectedLocale("hu");
  EXPECT_EQ(C::GetCurrentLanguageInd(), 1);
  EXPECT_EQ(C::GetCurrentLanguage(), "en") << "the record's language is not the selected locale";
}

// ---------------------------------------------------------------- per-level lists

TEST_F(ControllerTest, PerLevelEntriesReplaceTheirLevelAndMatchWholeNames) {
  // The four lists share one format and one set of rules, so each row pairs an add and a get
  // function with the field they must use. A function wired to the wrong list fails on the field
  // check.
  struct List {
    const char* name;
    std::function<void(std::string_view, int32_t)> add;
    std::function<int32_t(std::string_view)> get;
    std::vector<std::string> DuzeData::*field;
  } lists[] = {
      {"LevelMineralCount", C::AddLevelMineralCount, C::GetLevelMineralCount, &DuzeData::LevelMineralCount},
      {"LevelMineralVal", C::AddLevelMineralVal, C::GetLevelMineralVal, &DuzeData::LevelMineralVal},
      {"LevelMaxMineralCount", C::AddLevelMaxMineralCount, C::GetLevelMaxMineralCount,
       &DuzeData::LevelMaxMineralCount},
      {"LevelMaxMineralVal", C::AddLevelMaxMineralVal, C::GetLevelMaxMineralVal,
       &DuzeData::LevelMaxMineralVal},
  };
  for (const List& l : lists) {
    SCOPED_TRACE(l.name);
    l.add("Desert_12", 7);
    EXPECT_EQ(D().*l.field, Strings{"Desert_12-7"});
    // A second value for the same level replaces the entry where it stands instead of adding
    // another or summing up to 16.
    l.add("Desert_12", 9);
    EXPECT_EQ(D().*l.field, Strings{"Desert_12-9"});
    EXPECT_EQ(l.get("Desert_12"), 9);
    EXPECT_EQ(l.get("Desert_1"), 0) << "the level name matches whole";
    EXPECT_EQ(l.get("desert_12"), 0) << "and with its case";
    // "Desert_1" is the beginning of "Desert_12". A search by prefix would overwrite the longer
    // level's entry here.
    l.add("Desert_1", 4);
    EXPECT_EQ(D().*l.field, (Strings{"Desert_12-9", "Desert_1-4"}));
    EXPECT_EQ(l.get("Desert_1"), 4);
    // Ties the name in the JSON to the field's name; a renamed key would lose the values in
    // existing saves.
    EXPECT_NE(LocalText().find(std::string("\"") + l.name + "\":[\"Desert_12-9\",\"Desert_1-4\"]"),
              std::string::npos);
  }
  // Asking for a level that has no entry is normal and must not be logged.
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(ControllerTest, ADamagedEntryIsSkippedThenRepaired) {
  // Ways an entry can fail to hold a number: letters, no separator, nothing after the separator, a
  // value too large for 32 bits, and a fraction.
  struct Case {
    const char* entry;
  } cases[] = {{"Desert_12-x"}, {"Desert_12"}, {"Desert_12-"}, {"Desert_12-99999999999"}, {"Desert_12-1.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The damaged entry sits between two good ones, to show that neither reading nor repair
    // disturbs its neighbours.
    D().LevelMineralVal = {"Level_1-5", c.entry, "Level_2-6"};
    const size_t warnings = Warnings();
    EXPECT_EQ(C::GetLevelMineralVal("Desert_12"), 0);
    EXPECT_EQ(C::GetCollectedMineralVal(), 11) << "the sums skip it";
    // More than before, not an exact number, since both the lookup and the sum come across the
    // entry.
    EXPECT_GT(Warnings(), warnings) << "a warning names it";
    EXPECT_EQ(C::GetLevelMineralVal("Level_2"), 6);
    C::AddLevelMineralVal("Desert_12", 8);
    // The entry is found by its level even though its number is unreadable, and is replaced in its
    // own place. Appending would leave the damaged text to warn again.
    EXPECT_EQ(D().LevelMineralVal, (Strings{"Level_1-5", "Desert_12-8", "Level_2-6"}));
    EXPECT_EQ(C::GetLevelMineralVal("Desert_12"), 8);
  }
  // The last well-formed match wins; a damaged later one does not hide it.
  D().LevelMineralCount = {"Ruin_2-3", "Ruin_2-5", "Ruin_2-z"};
  EXPECT_EQ(C::GetLevelMineralCount("Ruin_2"), 5);
  // The sum adds every readable entry, duplicates included: 3 + 5 = 8. The lookup above picks one
  // of them.
  EXPECT_EQ(C::GetCollectedMineralCount(), 8);
}

TEST_F(ControllerTest, MineralSumsLeaveOutTheFirstTutorialLevel) {
  struct Case {
    Strings entries;
    int32_t sum;
  } cases[] = {
      {{"Tutorial_0-5", "Level_1-20"}, 20},
      {{"Level_1-20", "Tutorial_0-5", "Tutorial_1-2"}, 22},
      {{"Tutorial_0-5"}, 0},
      {{}, 0},
      {{"Level_0-3", "Desert_4-7"}, 10},
  };
  // Only Tutorial_0 is left out. Tutorial_1 counts, giving 20 + 2 = 22, and a number of 0 under
  // another name counts too: Level_0 and Desert_4 give 3 + 7 = 10.
  for (const Case& c : cases) {
    D().LevelMineralCount = c.entries;
    D().LevelMineralVal = c.entries;
    D().LevelMaxMineralCount = c.entries;
    EXPECT_EQ(C::GetCollectedMineralCount(), c.sum);
    EXPECT_EQ(C::GetCollectedMineralVal(), c.sum);
    EXPECT_EQ(C::GetMaxMineralCount(), c.sum);
  }
}

TEST_F(ControllerTest, TheGalaxysCrystalValueSumsThePlanetsLevels) {
  Resource("Settings/Constants", R"([
      {"CommonKey":"Level_0","Value":10.9},{"CommonKey":"Tutorial_0","Value":100},
      {"CommonKey":"WaterFall_2","Value":5},{"CommonKey":"Ruin_1","Value":3},
      {"CommonKey":"Desert_12","Value":2},{"CommonKey":"Vulcan_0","Value":1},
      {"CommonKey":"is_debug_mode","Value":1000},{"CommonKey":"level_3","Value":1000},
      {"CommonKey":"Levels_3","Value":1000},{"CommonKey":"Desert","Value":4}])");
  // Kept are the rows whose name is a planet's, spelt with its exact case, with or without a level
  // number: "Desert" adds its 4. The large values belong to rows that must be left out, so one
  // wrong match shows at once. The 10.9 counts as 10, for a total of 25.
  EXPECT_EQ(C::GetMaxMineralVal(), 10 + 5 + 3 + 2 + 1 + 4);
}

// ---------------------------------------------------------------- planets

TEST_F(ControllerTest, PlanetsKeepTheirHighestCompletedLevel) {
  // -1 means that no level is completed, because 0 already stands for a completed first level.
  EXPECT_EQ(C::GetCompletedLevelsForPlanet("Desert"), -1);
  C::AddCompletedLevelsForPlanet("Desert", 3);
  // Lower than the stored 3, so it is ignored. The name differs in case to show that both calls
  // reach the same entry, which is stored in lower case.
  C::AddCompletedLevelsForPlanet("desert", 2);
  EXPECT_EQ(D().CompletedLevelsForPlanet, Strings{"desert_3"});
  EXPECT_EQ(C::GetCompletedLevelsForPlanet("DESERT"), 3);
  EXPECT_EQ(C::GetCompletedLevelsForPlanet("Ruin"), -1);
  C::AddCompletedLevelsForPlanet("Ruin", 0);
  EXPECT_EQ(C::GetCompletedLevelsForPlanet("Ruin"), 0) << "a completed first level";
  C::AddCompletedLevelsForPlanet("DESERT", 5);
  EXPECT_EQ(D().CompletedLevelsForPlanet, (Strings{"desert_5", "ruin_0"}));
  EXPECT_NE(LocalText().find(R"("CompletedLevelsForPlanet":["desert_5","ruin_0"])"), std::string::npos);

  // An unreadable number counts as no completed level, so the next add may replace it whatever its
  // value, and the other planet's entry stays as it is.
  D().CompletedLevelsForPlanet = {"waterfall_x", "level_2"};
  EXPECT_EQ(C::GetCompletedLevelsForPlanet("WaterFall"), -1);
  C::AddCompletedLevelsForPlanet("WaterFall", 1);
  EXPECT_EQ(D().CompletedLevelsForPlanet, (Strings{"waterfall_1", "level_2"}));
}

TEST_F(ControllerTest, LastLevelsUnlockTheirNextPlanetOnce) {
  struct Case {
    const char* prefix;
    int32_t level;
    int32_t planet;  // 0: none
  } cases[] = {
      {"Level", 8, 2}, {"WaterFall", 9, 4}, {"Ruin", 11, 3},   {"Desert", 11, 5},
      {"LEVEL", 8, 2}, {"Level", 7, 0},     {"Vulcan", 11, 0}, {"Tutorial", 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + " " + std::to_string(c.level));
    // Back to the first planet alone, since the cases share one record and several unlock the same
    // planet.
    D().KnownPlanetIdList = {1};
    C::UnlockNextPlanet(c.prefix, c.level);
    // The second call must not add the planet again, or the known count checked below would be one
    // too high.
    C::UnlockNextPlanet(c.prefix, c.level);
    // The other rows show that it takes both a known name, in any case, and that planet's own last
    // level: "Level" 7 and "Vulcan" 11 unlock nothing.
    const std::vector<int32_t> expected =
        c.planet ? std::vector<int32_t>{1, c.planet} : std::vector<int32_t>{1};
    EXPECT_EQ(D().KnownPlanetIdList, expected);
    EXPECT_EQ(C::GetKnownPlanetCount(), static_cast<int32_t>(expected.size()));
    if (c.planet) {
      EXPECT_TRUE(C::CheckIfPlanetIsKnown(c.planet));
    }
  }
  EXPECT_FALSE(C::CheckIfPlanetIsKnown(5));
  C::AddPlanetIdToDiscoveredPlanetIdList(9);
  EXPECT_TRUE(C::CheckIfPlanetIsDiscovered(9));
  EXPECT_EQ(D().DiscoveredPlanetIdList, (std::vector<int32_t>{1, 2, 3}));
}

// ---------------------------------------------------------------- derived limits

TEST_F(ControllerTest, LimitsComeFromTheTuningTableAndTheUpgradeLevels) {
  Variables(R"([
      {"CommonKey":"duze_backpack_max","Value":4.9},{"CommonKey":"duze_shield_time","Value":12.8},
      {"CommonKey":"duze_max_stamina","Value":100.5},{"CommonKey":"energy_multiplier","Value":10.7},
      {"CommonKey":"duze_max_health","Value":80.9},{"CommonKey":"hull_integrity_multiplier","Value":15.5},
      {"CommonKey":"duze_max_speed","Value":6.9},{"CommonKey":"engine_multiplier","Value":0.5},
      {"CommonKey":"duze_max_speed_in_ss","Value":3.7},{"CommonKey":"engine_multiplier_for_ss","Value":0.25},
      {"CommonKey":"duze_stamina_cost","Value":2.9},{"CommonKey":"duze_health_cost","Value":5.6}])");
  // The larger of the stored size and the tuning value counts. 4.9 is cut to 4, which beats 3 but
  // not the 6 stored next.
  D().BackpackMax = 3;
  EXPECT_EQ(C::GetBackpackMax(), 4);
  D().BackpackMax = 6;
  EXPECT_EQ(C::GetBackpackMax(), 6);
  D().EnergyCellCount = 2;
  D().RepairKitCount = 1;
  D().ShieldCount = 1;
  EXPECT_EQ(C::GetConsumableCountAll(), 4);
  // What the backpack holds across the three kinds, 2 + 1 + 1, is taken from its size: 6 - 4 = 2.
  EXPECT_EQ(C::GetBackpackFreeSpace(), 2);

  struct Case {
    int32_t level;
    int32_t health;
    float stamina, speed, speedInShooting;
  } cases[] = {
      {0, 80, 100.5f, 6.f, 3.f},
      {-2, 80, 100.5f, 6.f, 3.f},
      {1, 95, 110.5f, 6.5f, 3.25f},
      {2, 110, 120.5f, 7.f, 3.5f},
  };
  // Each level adds one multiplier to the base, and a negative level counts as 0. Health cuts both
  // numbers first: at level 2 it is 80 + 2 * 15 = 110, where cutting only the result would give
  // 111. Stamina keeps the base's fraction but cuts the multiplier: 100.5 + 2 * 10 = 120.5. The
  // speeds do the reverse: 6 + 2 * 0.5 = 7.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    D().HullIntegrityLevel = D().EnergyLevel = D().EngineLevel = c.level;
    EXPECT_EQ(C::GetMaxHealth(), c.health);
    EXPECT_EQ(C::GetMaxStamina(), c.stamina);
    EXPECT_EQ(C::GetMaxSpeed(), c.speed);
    EXPECT_EQ(C::GetMaxSpeedForShootingState(), c.speedInShooting);
  }
  EXPECT_EQ(C::GetStaminaCost(), 2.f);
  // The cost comes back negative, ready to be added to the health: 5.6 is cut to 5 and negated.
  EXPECT_EQ(C::GetHealthCost(), -5);

  D().ShieldValue = 10;
  EXPECT_EQ(C::GetConsumableValue(Consumables::Shield), 12) << "the tuning floor";
  D().ShieldValue = 30;
  EXPECT_EQ(C::GetConsumableValue(Consumables::Shield), 30);
  // Energy and repair values come from the new record alone; just the shield has a floor in the
  // table.
  EXPECT_EQ(C::GetConsumableValue(Consumables::Energy), 20);
  EXPECT_EQ(C::GetConsumableValue(Consumables::Repair), 50);
}

TEST_F(ControllerTest, MissingTuningKeysGiveZeroFloors) {
  // An empty table, so each key reads as 0. The stored backpack size still wins over its floor,
  // while values built purely from the table drop to 0.
  Variables("[]");
  D().BackpackMax = 3;
  EXPECT_EQ(C::GetBackpackMax(), 3);
  EXPECT_EQ(C::GetMaxHealth(), 0);
  EXPECT_EQ(C::GetMaxStamina(), 0.f);
  EXPECT_EQ(C::GetHealthCost(), 0);
}

// ---------------------------------------------------------------- consumables, upgrades, abilities

TEST_F(ControllerTest, ConsumablesCountOnlyTheStoredOnes) {
  C::SetConsumableCount(Consumables::Repair, 1, 1);
  C::SetConsumableCount(Consumables::Repair, 1, 1);
  // Two added and one taken away leaves 1.
  C::SetConsumableCount(Consumables::Repair, -1, 0);
  EXPECT_EQ(C::GetConsumableCount(Consumables::Repair), 1);
  C::SetConsumableCount(Consumables::Energy, 5, 2);
  EXPECT_EQ(C::GetConsumableCount(Consumables::Energy), 5);
  C::SetConsumableValue(Consumables::Repair, 10, 1);
  // A new record's repair value is 50, and 10 is added to it.
  EXPECT_EQ(C::GetConsumableValue(Consumables::Repair), 60);
  C::SetPurchasedConsumableCount(Consumables::Energy, 2);
  C::SetPurchasedConsumableCount(Consumables::Energy, 1);
  // Purchases add up: 2 + 1 = 3.
  EXPECT_EQ(C::GetPurchasedConsumableCount(Consumables::Energy), 3);
  // Named kinds that have no stored count, and two numbers beyond the enumeration. Such calls must
  // neither fail nor land in another kind's field.
  for (Consumables other : {Consumables::Mineral, Consumables::Mothership, Consumables::None,
                            static_cast<Consumables>(-1), static_cast<Consumables>(17)}) {
    C::SetConsumableCount(other, 4, 2);
    C::SetConsumableValue(other, 4, 2);
    C::SetPurchasedConsumableCount(other, 4);
    EXPECT_EQ(C::GetConsumableCount(other), 0);
    EXPECT_EQ(C::GetConsumableValue(other), 0);
    EXPECT_EQ(C::GetPurchasedConsumableCount(other), 0);
  }
  // 1 repair and 5 energy. The 3 purchased and the ignored fours are not part of it.
  EXPECT_EQ(C::GetConsumableCountAll(), 6);
}

TEST_F(ControllerTest, EnumValuesOutOfRangeReadZeroAndChangeNothing) {
  // A copy, not a reference, because D() is the live record that the calls below act on.
  const DuzeData before = D();
  for (int32_t v : {-1, 9, 100}) {
    C::SetUpgradeElementLevel(static_cast<U>(v), 5);
    EXPECT_EQ(C::GetUpgradeElementLevel(static_cast<U>(v)), 0);
  }
  for (int32_t v : {-1, 7, 100}) {
    C::GiveAbility(static_cast<AbilityTypes>(v));
    EXPECT_FALSE(C::GetAbility(static_cast<AbilityTypes>(v)));
  }
  // Compares the whole record, so a write that strayed into any saved field would show, not just
  // one in the levels or abilities.
  EXPECT_EQ(testing::RecordBytes(D()), testing::RecordBytes(before));

  const U elements[] = {U::Sensors,     U::HullIntegrity,  U::Energy,
                        U::Engine,      U::LG_FirePower,   U::LG_FireRate,
                        U::LG_Cooldown, U::LG_PowerSource, U::GG_PowerSource};
  // Must keep the same order as elements above, since the two are paired by position. The members
  // are pointed to as const, so the test can read them but has to change them through the
  // controller.
  const int32_t DuzeData::*fields[] = {
      &DuzeData::SensorsLevel, &DuzeData::HullIntegrityLevel, &DuzeData::EnergyLevel,
      &DuzeData::EngineLevel,  &DuzeData::LG_FirePower,       &DuzeData::LG_FireRate,
      &DuzeData::LG_Cooldown,  &DuzeData::LG_PowerSource,     &DuzeData::GG_PowerSource};
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(C::GetUpgradeElementLevel(elements[i]), 1);
    // A different value for each element, from 2 to 10, so that two elements sharing one field
    // could not both pass.
    C::SetUpgradeElementLevel(elements[i], static_cast<int32_t>(i) + 2);
    EXPECT_EQ(D().*fields[i], static_cast<int32_t>(i) + 2);
  }
  const bool DuzeData::*flags[] = {&DuzeData::CanUseMineralSensors, &DuzeData::CanUseSmallerGun,
                                   &DuzeData::CanUseGravityGun,     &DuzeData::CanUseLaserGun,
                                   &DuzeData::CanUseSonicGun,       &DuzeData::CanUseShield,
                                   &DuzeData::CanUseSpiderDroneGun};
  // Here the position in flags is the ability's number, so reordering the enumeration breaks this
  // pairing.
  for (int32_t i = 0; i < 7; ++i) {
    const auto which = static_cast<AbilityTypes>(i);
    C::GiveAbility(which);
    EXPECT_TRUE(D().*flags[i]);
    EXPECT_TRUE(C::GetAbility(which));
    C::RemoveAbility(which);
    EXPECT_FALSE(D().*flags[i]);
  }
}

TEST_F(ControllerTest, StarsOutsideTheirSlotsReadZeroAndChangeNothing) {
  C::SetStars(0, 2);
  // A worse result later on must not lower the stars already earned.
  C::SetStars(0, 1);
  C::SetStars(31, 3);
  // Valid slots are 0 to 31. The values chosen include the first one outside at each end.
  for (int32_t n : {-1, 32, 1000}) {
    C::SetStars(n, 5);
    EXPECT_EQ(C::GetStars(n), 0);
  }
  EXPECT_EQ(C::GetStars(0), 2);
  EXPECT_EQ(C::GetStars(31), 3);
  // 2 + 3; the refused fives are not in the total.
  EXPECT_EQ(C::GetTotalStars(), 5);
}

TEST_F(ControllerTest, CountersAndFlags) {
  C::SetCompletedLevels();
  C::SetCompletedLevels();
  C::UpdateRunLevelID();
  C::AddSciencePoint(10);
  // Negative amounts are allowed and subtract: 10 - 4 = 6.
  C::AddSciencePoint(-4);
  C::AddRobit(7);
  C::SetBackpackMax(2, true);
  C::SetFathershipProgressLevel(3);
  C::SetTotalDeathCount(9);
  C::AddMineral(4);
  EXPECT_EQ(C::GetCompletedLevels(), 2);
  EXPECT_EQ(C::GetRunLevelID(), 1);
  EXPECT_EQ(C::GetSciencePoint(), 6);
  EXPECT_EQ(C::GetRobitCount(), 7);
  // With true the amount is added to the new record's 3; with false, as below, it replaces the
  // size.
  EXPECT_EQ(D().BackpackMax, 5);
  C::SetBackpackMax(4, false);
  EXPECT_EQ(D().BackpackMax, 4);
  EXPECT_EQ(C::GetFathershipProgressLevel(), 3);
  EXPECT_EQ(C::GetTotalDeathCount(), 9);
  EXPECT_EQ(C::GetMineralCount(), 4);

  C::SetIntroSeen(true);
  C::SetCompleteTutorial(true);
  C::SetCompleteUpgradeTutorial(true);
  C::SetCompleteShopTutorial(true);
  C::SetIsEndGameReached();
  C::SetOutroSeen(true);
  C::SetNoAdPurchased(true);
  EXPECT_TRUE(C::GetHasSeenIntro() && C::GetCompleteTutorial() && C::GetCompleteUpgradeTutorial() &&
              C::GetCompleteShopTutorial() && C::GetIsEndGameReached() && C::GetHasSeenOutro() &&
              C::IsNoAdPurchased());

  // Set directly, so that the steps below start from a known value.
  D().MaxHealth = 0;
  C::AddMaxHealth(-5, false);
  EXPECT_EQ(D().MaxHealth, 0) << "nothing to take from";
  C::AddMaxHealth(20, false);
  C::AddMaxHealth(-5, true);
  C::AddMaxHealthWithMultiplier(3, false);
  // 0 + 20 = 20, then 20 - 5 = 15, then 15 * 3 = 45.
  EXPECT_EQ(D().MaxHealth, 45);
}

TEST_F(ControllerTest, IdentifierListsHoldEachIdentifierOnce) {
  // The repeat inside one call must be dropped just like one that is already stored, which the
  // next call tries.
  C::AddPickedUpObjectIDs({"Level_1_1", "Level_1_2", "Level_1_1"});
  C::AddPickedUpObjectID("Level_1_2");
  C::AddPickedUpObjectID("Level_1_3");
  EXPECT_EQ(D().PickedUpObjects, (Strings{"Level_1_1", "Level_1_2", "Level_1_3"}));
  EXPECT_TRUE(C::IsObjectPickedUp("Level_1_3"));
  // An object without an identifier counts as not picked up.
  EXPECT_FALSE(C::IsObjectPickedUp(""));
  EXPECT_FALSE(C::IsObjectPickedUp("Level_1_4"));
  C::AddClearedWaspNestIDs({"Ruin_2_wn_1", "Ruin_2_wn_1"});
  EXPECT_EQ(D().ClearedWaspNests, Strings{"Ruin_2_wn_1"});
  EXPECT_TRUE(C::IsClearedWaspNest("Ruin_2_wn_1"));
  EXPECT_FALSE(C::IsClearedWaspNest(""));
}

// ---------------------------------------------------------------- the current record

TEST_F(ControllerTest, SetAndResetInstallTheStoresNewLiveRecord) {
  // Holding the old record keeps it alive, so the new one cannot get the same address and the
  // comparison below is meaningful.
  const std::shared_ptr<DuzeData> kept = C::currentDuzeData();
  DuzeData next = D();
  next.RobitCount = 55;
  C::SetDuzeData(next);
  EXPECT_NE(C::currentDuzeData(), kept);
  // The controller has to share the store's own object. With a copy of its own, later changes
  // would not be in what the store saves.
  EXPECT_EQ(C::currentDuzeData(), vexa::StorageManager::Data<DuzeData>());
  C::AddRobit(5);
  EXPECT_EQ(vexa::StorageManager::Data<DuzeData>()->RobitCount, 60) << "changes reach the live record";
  EXPECT_NE(LocalText().find("\"RobitCount\":60"), std::string::npos);

  // Copied before the reset, because D() gives the new record afterwards.
  const std::string oldId = D().UserID;
  C::ResetDuzeData();
  EXPECT_EQ(C::currentDuzeData(), vexa::StorageManager::Data<DuzeData>());
  EXPECT_NE(D().UserID, oldId);
  EXPECT_EQ(C::GetRobitCount(), 0);
  EXPECT_NE(LocalText().find("\"UserID\":\"" + D().UserID + "\""), std::string::npos);
}

// Uses the base set-up alone, so no record is installed as the current one.
class FallbackTest : public testing::GameFixture {};

TEST_F(FallbackTest, BeforeAnyRecordIsCurrentTheStoredRecordIsUsed) {
  ASSERT_FALSE(C::currentDuzeData());
  // The file has to be there before the first call, since that call loads it.
  testing::WriteLocal(testing::Record(6, "stored"));
  EXPECT_EQ(C::GetCompletedLevels(), 6) << "loaded from the file";
  C::AddRobit(5);
  C::AddPickedUpObjectIDs({"Level_2_1"});
  C::AddLevelMineralVal("Level_2", 3);
  // Reads and changes go to the store's record without making it the current one, so the fallback
  // is taken anew on each call.
  EXPECT_FALSE(C::currentDuzeData()) << "nothing is installed";
  const auto live = vexa::StorageManager::Data<DuzeData>();
  EXPECT_EQ(live->RobitCount, 5);
  EXPECT_EQ(live->PickedUpObjects, Strings{"Level_2_1"});
  EXPECT_EQ(C::GetDuzeData(), live);
  // The picked-up object alone would not have caused a save; the robit and the mineral value did.
  EXPECT_NE(LocalText().find("\"RobitCount\":5"), std::string::npos);
  EXPECT_EQ(C::GetCollectedMineralVal(), 3);
}

TEST_F(FallbackTest, WithoutAFileTheFallbackIsANewRecord) {
  EXPECT_EQ(C::GetConsumableValue(Consumables::Repair), 50);
  EXPECT_EQ(C::GetCurrentShootControl(), "as");
  EXPECT_TRUE(C::CheckIfPlanetIsKnown(1));
  EXPECT_FALSE(LocalFileExists()) << "reading writes nothing";
  // The index is out of range and changes nothing, yet the setter saves, and that creates the
  // file.
  C::SetCurrentShootControl(5);
  EXPECT_TRUE(LocalFileExists());
}

}  // namespace
}  // namespace game
