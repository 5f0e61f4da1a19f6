/*
 * Checks the game's data tables, which are JSON resources that the controllers parse and search.
 * The fixtures register small tables with duplicate keys and mixed letter case, so that the
 * matching rules show in the results. Variables and constants are cached after reading, while the
 * fathership table is read again for each query. Remote settings go to a file in the documents
 * folder that the variable lookups do not use, and the editor's records are separate files listed
 * in numeric order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileHelper.h"
#include "core/PathHelper.h"
#include "engine/core/Exceptions.h"
#include "engine/json/RecordJson.h"
#include "engine/math/Random.h"
#include "engine/services/EngineServices.h"
#include "game/CustomComparer.h"
#include "game/RemoteConfigExample.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

// The two speed rows differ in value to show which one a lookup takes, and the capital in Armor
// shows that variable keys are compared with their case.
constexpr const char* kVariables =
    R"([{"CommonKey":"speed","Value":3},{"CommonKey":"speed","Value":9},{"CommonKey":"Armor","Value":2}])";

class TablesTest : public testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Resource("Settings/Variables", kVariables);
    Resource("Settings/Constants", R"([{"CommonKey":"wasps","Value":75},{"CommonKey":"wasps","Value":1}])");
  }
  std::string DocumentsFile(const char* name) { return vexa::PathHelper::Documents() + "/" + name; }
};

TEST_F(TablesTest, LookupsTakeTheFirstRowAndZeroForAnythingElse) {
  EXPECT_EQ(VariableDataController::GetVariableSettings("speed"), 3.f);
  EXPECT_EQ(VariableDataController::GetVariableSettings("armor"), 0.f);  // case differs
  EXPECT_EQ(VariableDataController::GetVariableSettings("none"), 0.f);
  EXPECT_EQ(ConstantsDataController::GetConstant("wasps"), 75.f);
  // A key that is not found is an ordinary result, so lookups that miss must not write to the log.
  EXPECT_EQ(world.log().Entries().size(), 0u);

  // UpdateList refreshes the variables; the constants stay cached.
  Resource("Settings/Variables", R"([{"CommonKey":"speed","Value":4}])");
  Resource("Settings/Constants", R"([{"CommonKey":"wasps","Value":50}])");
  // Resources already loaded are dropped so that the next read gets the new text. The constant
  // still returns 75 afterwards, so its value comes from the controller's own cache.
  world->platform().resources().UnloadAll();
  VariableDataController::UpdateList();
  EXPECT_EQ(VariableDataController::GetVariableSettings("speed"), 4.f);
  EXPECT_EQ(ConstantsDataController::GetConstant("wasps"), 75.f);
}

TEST_F(TablesTest, AMissingTableRaisesAtTheFirstLookup) {
  // The registered text is removed and the root is pointed at another folder, so the table can be
  // found in neither place. Unlike a missing key, which gives 0, a missing table raises.
  world->platform().resources().Unregister("Settings/Variables");
  world->platform().resources().SetRoot(world.dataDir());
  EXPECT_ANY_THROW((void)VariableDataController::GetVariableSettings("speed"));
}

TEST_F(TablesTest, SaveConstantUpdatesEveryRowOfTheKey) {
  ConstantsDataController::SaveConstant("wasps", 10.f);
  ConstantsDataController::SaveConstant("new", 2.f);
  const auto saved = eng::RecordJson::FromJson<std::vector<ConstantsDataController::ConstantsData>>(
      vexa::FileHelper::ReadAllText((dataPath / "Resources/Settings/Constants.json").string()));
  // Both wasps rows take the new value and the unknown key is appended as a row, so the two
  // original rows become three. The rows are read back from the written file, not from the cache.
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].Value, 10.f);
  EXPECT_EQ(saved[1].Value, 10.f);
  EXPECT_EQ(saved[2].CommonKey, "new");
}

TEST_F(TablesTest, RemoteVariablesAreStoredOnlyWhenAbsentAndNeverRead) {
  struct Case {
    std::optional<std::string> text;
    bool written;
  } cases[] = {{std::nullopt, false}, {"{}", false}, {"[]", false}, {"not json", false}, {kVariables, true}};
  for (const Case& c : cases) {
    // A file left by an earlier case would hide whether this one wrote anything, and it would also
    // stop a valid table from being stored.
    std::filesystem::remove(DocumentsFile("Variables.json"));
    VariableDataController::UpdateVariableSettingsFromFile(c.text);
    EXPECT_EQ(std::filesystem::exists(DocumentsFile("Variables.json")), c.written) << c.text.value_or("none");
  }
  const std::string written = vexa::FileHelper::ReadAllText(DocumentsFile("Variables.json"));
  EXPECT_NE(written.find("\n    {"), std::string::npos);  // indented
  // This table is valid, so the file already in place is the reason it is not stored. The first
  // stored copy stays until it is removed.
  VariableDataController::UpdateVariableSettingsFromFile(R"([{"CommonKey":"speed","Value":1}])");
  EXPECT_EQ(vexa::FileHelper::ReadAllText(DocumentsFile("Variables.json")), written);  // untouched
  EXPECT_EQ(VariableDataController::GetVariableSettings("speed"), 3.f);                // the resource still
}

TEST_F(TablesTest, RemoteConfigExampleLogsEachOriginAndStoresARemoteTable) {
  struct Case {
    eng::ConfigOrigin origin;
    const char* line;
    bool written;
  } cases[] = {
      {eng::ConfigOrigin::Default, "No settings loaded this session; using default values.", false},
      {eng::ConfigOrigin::Cached,
       "No settings loaded this session; using cached values from a previous session.", false},
      {eng::ConfigOrigin::Remote, "New settings loaded this session; update values accordingly.", true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(DocumentsFile("Variables.json"));
    auto& config = eng::EngineServices::Of(world.world()).remoteConfig();
    // All three origins deliver the same valid table, so whether the file appears depends on the
    // origin alone.
    config.ScriptFetch(c.origin, {{"var_settings", kVariables}});
    auto object = world->CreateObject("Remote");
    object->AddComponent<RemoteConfigExample>();
    // The ids are checked before a frame runs, so the component must set them while it is being
    // added.
    EXPECT_EQ(config.customUserId(), "some-user-id");
    EXPECT_EQ(config.environmentId(), "an-env-id");
    // Clearing the log here leaves only what the next frame writes, so the line found belongs to
    // this case.
    world.log().Clear();
    world.Frame();
    EXPECT_TRUE(world.log().Contains(c.line)) << c.line;
    EXPECT_EQ(std::filesystem::exists(DocumentsFile("Variables.json")), c.written);
    // The component is destroyed at once so that it cannot react to the fetch of the next case.
    eng::Object::DestroyImmediate(object);
  }
}

class DesignTablesTest : public testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Two phases share a level, written once as Level_4 and once as level_4, so the queries have
    // to ignore letter case and choose between several rows.
    Resource(
        "Settings/FathershipProgress",
        R"([{"Name":"Phase 1","Value":10,"UnlockAfterLevel":"Level_4","UnlockDialogCount":2,"ProgressNum":1},
                 {"Name":"phase 2","Value":25,"UnlockAfterLevel":"level_4","UnlockDialogCount":3,"ProgressNum":2},
                 {"Name":"Phase 3","Value":40,"UnlockAfterLevel":"Ruin_3","UnlockDialogCount":1,"ProgressNum":3}])");
    Resource("Settings/SpecialOffers",
             R"([{"CommonKey":"a","NoAd":0},{"CommonKey":"b","NoAd":1},{"CommonKey":"c","NoAd":0}])");
  }
};

TEST_F(DesignTablesTest, FathershipPhases) {
  using C = FathershipProgressDataController;
  // The result is the distance to the next phase's value: from 24 to 25 is 1. At 40 or above no
  // phase is left, so it is 0.
  EXPECT_EQ(C::GetRequiredMineralCountForNextFathershipProgressLevel(24), 1.f);
  EXPECT_EQ(C::GetRequiredMineralCountForNextFathershipProgressLevel(40), 0.f);
  EXPECT_EQ(C::GetRequiredMineralCountForNextFathershipProgressLevel(45), 0.f);
  // The phase is chosen among the rows of the given level by the value reached. For Level_4 an
  // amount of 30 passes both 10 and 25 and gives phase 2, 20 passes just 10 and gives phase 1, and
  // 5 passes neither and gives 0.
  EXPECT_EQ(C::GetFathershipProgressDataV2(30, "LEVEL_4"), 2.f);
  EXPECT_EQ(C::GetFathershipProgressDataV2(20, "Level_4"), 1.f);
  EXPECT_EQ(C::GetFathershipProgressDataV2(5, "Level_4"), 0.f);
  EXPECT_EQ(C::GetFathershipProgressDialogCountForProgressLevel(2), 3);
  EXPECT_EQ(C::GetFathershipProgressDialogCountForProgressLevel(9), 0);
  EXPECT_TRUE(C::CheckIfLevelIsFathershipProgressMilestone("ruin_3"));
  EXPECT_FALSE(C::CheckIfLevelIsFathershipProgressMilestone("Level_0"));
  // Level_4 has rows with 10 and 25, and the first one supplies the answer.
  EXPECT_EQ(C::GetFathershipProgressMilestoneRequiredCrystalCountForLevel("Level_4"), 10.f);
  // An amount equal to a phase's value counts as reached, so 25 already gives phase 2.
  EXPECT_EQ(C::GetFathershipProgressData(25), 2.f);
  // Read anew on every query.
  Resource("Settings/FathershipProgress", R"([{"Name":"Phase 1","Value":1}])");
  world->platform().resources().UnloadAll();
  EXPECT_EQ(C::GetRequiredMineralCountForNextFathershipProgressLevel(0), 1.f);
}

TEST_F(DesignTablesTest, SpecialOffers) {
  // The scripted random value is used as a row index, so 1 picks the second offer, b.
  eng::Random::Shared().Script({1});
  EXPECT_EQ(SpecialOfferDataController::GetRandomSpecialOffer().CommonKey, "b");
  EXPECT_EQ(SpecialOfferDataController::GetSpecialOffer("c")->CommonKey, "c");
  // Offer keys are matched with their case, unlike the level names of the fathership table.
  EXPECT_FALSE(SpecialOfferDataController::GetSpecialOffer("C"));
}

TEST_F(DesignTablesTest, PerNameRecordsPresentMissingAndUnparsable) {
  Resource("Levels/LevelData_Level_0", R"({"LevelName":"Level_0","LevelMineralMaxAmount":60})");
  Resource("CameraBackgrounds/SettingBackgroundData_Bad", "{");
  EXPECT_EQ(LevelSettingsDataController::GetLevelSettings("Level_0")->LevelMineralMaxAmount, 60);
  EXPECT_FALSE(LevelSettingsDataController::GetLevelSettings("Level_9"));
  EXPECT_FALSE(SettingBackgroundDataController::GetSettingBackgrounds("Bad"));
  // One error comes from the missing Level_9 record and one from the text that does not parse. In
  // both cases the caller gets an empty result instead of an exception.
  EXPECT_EQ(world.log().Count(eng::LogType::Error), 2u);
  EXPECT_EQ(SettingBackgroundData::OnCreateNew("Ruin").OffsetZ, 93.f);
}

TEST_F(DesignTablesTest, EditorRecordsAreFilesOrderedByNumber) {
  // The numbers are saved out of order and include 10, which sorts before 2 and 9 as text. The
  // expected order 2, 9, 10 therefore needs a numeric comparison.
  for (int n : {10, 9, 2}) {
    ExchangeableMineralDataController::SaveMineralSettingsBuild(std::to_string(n), {"Minerals/Ore", n});
  }
  const auto& all = ExchangeableMineralDataController::GetAllExchangeableMineralData();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].RobitValue, 2);
  EXPECT_EQ(all[2].RobitValue, 10);
  EXPECT_EQ(all[0].Name, "2");  // the writers set the name field
  ExchangeableMineralDataController::DeleteMineralSettings("9");
  // The list is requested again after the deletion, and the new call must no longer include the
  // deleted record.
  EXPECT_EQ(ExchangeableMineralDataController::GetAllExchangeableMineralData().size(), 2u);
  // The result is negative because 2 is less than 10. A plain text comparison would put
  // MineralData_10 first.
  EXPECT_EQ(CustomComparer::Compare("MineralData_2.json", "MineralData_10.json"), -1);
  EXPECT_EQ(CustomComparer::Number("LevelData_Level_0.json"), 0);  // not a number
}

}  // namespace
}  // namespace game
