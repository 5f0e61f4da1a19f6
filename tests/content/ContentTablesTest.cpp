// The shipped tables and texts: they parse, hold every key the game reads, and agree with each
// other and with the levels the game ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "engine/json/RecordJson.h"
#include "engine/platform/Resources.h"
#include "engine/testing/TestWorld.h"
#include "game/ConstantsDataController.h"
#include "game/FathershipProgressData.h"
#include "game/LevelSettingsData.h"
#include "game/SettingBackgroundData.h"
#include "game/SpecialOfferData.h"
#include "game/VariableData.h"

namespace {

// Checked in one direction: a key missing from the table fails, while an extra row in the table
// goes unnoticed. A variable newly read by the game needs its key added here.
const std::vector<std::string> kVariableKeys{"bounce_force",
                                             "call_mothership_button_timer",
                                             "capacity_price",
                                             "cold_zone_damage",
                                             "hot_zone_damage",
                                             "sensor_upgrade_price",
                                             "hull_integrity_upgrade_price",
                                             "energy_upgrade_price",
                                             "engine_upgrade_price",
                                             "fire_power_upgrade_price",
                                             "fire_rate_upgrade_price",
                                             "cooldown_upgrade_price",
                                             "power_source_upgrade_price",
                                             "gg_power_source_upgrade_price",
                                             "default_start_robit_amount",
                                             "default_start_science_point",
                                             "duze_backpack_max",
                                             "dialog_wait_time",
                                             "drop_time_limit_minutes",
                                             "enemy_contact_damage",
                                             "energy_cell_buy_price",
                                             "repair_kit_buy_price",
                                             "shield_buy_price",
                                             "energy_cell_sell_price",
                                             "repair_kit_sell_price",
                                             "shield_sell_price",
                                             "duze_max_stamina",
                                             "energy_multiplier",
                                             "duze_max_health",
                                             "hull_integrity_multiplier",
                                             "duze_stamina_cost",
                                             "duze_health_cost",
                                             "duze_max_speed",
                                             "engine_multiplier",
                                             "duze_max_speed_in_ss",
                                             "engine_multiplier_for_ss",
                                             "duze_shield_time",
                                             "laser_gun_cooldown_val",
                                             "laser_gun_overheat_val",
                                             "science_point_per_level",
                                             "sensor_multiplier",
                                             "shield_first_turn_off_time",
                                             "shield_turn_off_window",
                                             "shield_turn_off_accelerator",
                                             "small_pile_robit_amount",
                                             "medium_pile_robit_amount",
                                             "large_pile_robit_amount",
                                             "giant_pile_robit_amount",
                                             "medium_pack_energy_cell_amount",
                                             "medium_pack_repair_kit_amount",
                                             "medium_pack_shield_amount",
                                             "large_pack_energy_cell_amount",
                                             "large_pack_repair_kit_amount",
                                             "large_pack_shield_amount",
                                             "giant_pack_energy_cell_amount",
                                             "giant_pack_repair_kit_amount",
                                             "giant_pack_shield_amount"};
// Values the game divides by or counts with: they must be positive.
const std::vector<std::string> kPositiveKeys{"duze_max_stamina",
                                             "duze_max_health",
                                             "duze_max_speed",
                                             "duze_backpack_max",
                                             "dialog_wait_time",
                                             "duze_shield_time",
                                             "energy_multiplier",
                                             "hull_integrity_multiplier",
                                             "engine_multiplier",
                                             "sensor_multiplier",
                                             "call_mothership_button_timer"};
// Each prefix must have its own camera background record; Desert, for example, stands for
// CameraBackgrounds/SettingBackgroundData_Desert.
const std::vector<std::string> kPrefixes{"Level",  "WaterFall", "Ruin",   "Desert",
                                         "Vulcan", "Tutorial",  "EndGame"};

class ContentTablesTest : public ::testing::Test {
 protected:
  // Reads a JSON array into one record per row. A missing resource is reported but gives an empty
  // vector, so the test goes on, and a loop over the rows then checks nothing.
  template <class T>
  std::vector<T> Table(const char* resource) {
    const auto text = eng::Resources::LoadText(resource);
    EXPECT_TRUE(text) << resource;
    return text ? eng::RecordJson::FromJson<std::vector<T>>(*text) : std::vector<T>{};
  }
  // Builds the resource name from the locale, so en reads Localization/default_en, and returns the
  // table as key and text.
  std::map<std::string, std::string> Texts(const char* locale) {
    const auto text = eng::Resources::LoadText(std::string("Localization/default_") + locale);
    EXPECT_TRUE(text) << locale;
    std::map<std::string, std::string> out;
    // The tables are flat objects of strings: read them with the engine's lookup instead of a parser here.
    std::regex entry(R"re("([^"\\]+)"\s*:\s*"((?:[^"\\]|\\.)*)")re");
    // Group 1 is the key, which may hold neither quotes nor backslashes. Group 2 is the text, in
    // which a backslash takes the next character with it, so an escaped quote does not end the
    // text.
    for (std::sregex_iterator it(text->begin(), text->end(), entry), end; it != end; ++it) {
      // Texts keep their escapes as written in the file, since nothing decodes them here. If a key
      // stands twice, the later one wins.
      out[(*it)[1]] = (*it)[2];
    }
    return out;
  }
  eng::testing::TestWorld world;
};

TEST_F(ContentTablesTest, TuningTablesHoldEveryKeyWithUsableValues) {
  const auto variables = Table<game::VariableData>("Settings/Variables");
  std::map<std::string, float> values;
  for (const auto& row : variables) {
    // emplace keeps the first row of a repeated key, so a later duplicate does not change the
    // value checked below.
    values.emplace(row.CommonKey, row.Value);
    EXPECT_FALSE(row.Name.empty()) << row.CommonKey;
    EXPECT_FALSE(row.Description.empty()) << row.CommonKey;
  }
  // Must run before the next loop, whose values[key] adds missing keys to the map and would make
  // them look present.
  for (const auto& key : kVariableKeys) EXPECT_TRUE(values.count(key)) << key;
  // A missing key is created with 0 here and so fails the check as well.
  for (const auto& key : kPositiveKeys) EXPECT_GT(values[key], 0.f) << key;

  const auto constants = Table<game::ConstantsDataController::ConstantsData>("Settings/Constants");
  std::set<std::string> constantKeys;
  for (const auto& row : constants) constantKeys.insert(row.CommonKey);
  EXPECT_TRUE(constantKeys.count("clear_wasp_nest_percent"));
  EXPECT_TRUE(constantKeys.count("is_debug_mode"));
  for (const auto& level : game::ShippedLevels()) {
    // A level's own name, in its exact spelling, is the key of its crystal value.
    EXPECT_TRUE(constantKeys.count(level)) << "crystal value of " << level;
    std::string lower = level;
    // The cast to unsigned char is required: tolower is undefined for negative values, which a
    // plain char may hold.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // For a level named Level_0 the key that must be absent is level_0_dialog, in lower case
    // throughout.
    EXPECT_FALSE(constantKeys.count(lower + "_dialog"))
        << "a main-road level sends the menu to the galaxy map";
  }
}

TEST_F(ContentTablesTest, DesignTablesAndRecords) {
  const auto phases = Table<game::FathershipProgressData>("Settings/FathershipProgress");
  ASSERT_FALSE(phases.empty());
  for (size_t i = 0; i < phases.size(); ++i) {
    // Names count from 1 while the index counts from 0, so row 0 must be Phase 1. Inserting a
    // phase means renaming the ones after it.
    EXPECT_EQ(phases[i].Name, "Phase " + std::to_string(i + 1));
    if (i > 0) {
      // Values must rise strictly, so two phases with the same value fail. The first row has no
      // predecessor and is skipped.
      EXPECT_GT(phases[i].Value, phases[i - 1].Value);
    }
    // No phase may wait for a level the game ships.
    for (const auto& level : game::ShippedLevels()) EXPECT_NE(phases[i].UnlockAfterLevel, level);
  }
  const auto offers = Table<game::SpecialOfferData>("Settings/SpecialOffers");
  EXPECT_EQ(offers.size(), 3u);
  const auto texts = Texts("en");
  // An offer's CommonKey doubles as its key in the text table. English is enough here, because
  // another test holds both languages to the same keys.
  for (const auto& offer : offers) EXPECT_TRUE(texts.count(offer.CommonKey)) << offer.CommonKey;

  for (const auto& level : game::ShippedLevels()) {
    const auto text = eng::Resources::LoadText("Levels/LevelData_" + level);
    // ASSERT and not EXPECT, because the next line dereferences the text.
    ASSERT_TRUE(text) << level;
    EXPECT_GT(eng::RecordJson::FromJson<game::LevelSettingsData>(*text).LevelMineralMaxAmount, 0);
  }
  for (const auto& prefix : kPrefixes) {
    EXPECT_TRUE(eng::Resources::LoadText("CameraBackgrounds/SettingBackgroundData_" + prefix)) << prefix;
  }
  // The folder also holds the ore templates the records name.
  const auto minerals = eng::Resources::LoadAll("Minerals");
  // rfind with position 0 can match only at the start of the name, so this counts the objects
  // whose names begin with MineralData_ and passes over the rest of the folder.
  EXPECT_EQ(std::count_if(minerals.begin(), minerals.end(),
                          [](const auto& m) { return m->name().rfind("MineralData_", 0) == 0; }),
            3);
}

TEST_F(ContentTablesTest, BothTextTablesAgree) {
  const auto en = Texts("en");
  const auto hu = Texts("hu");
  ASSERT_FALSE(en.empty());
  // Matches a word in capitals before _PLACEHOLDER, or the bare word. Only the last word of a
  // longer name is taken: MAX_COUNT_PLACEHOLDER is compared as COUNT_PLACEHOLDER.
  const std::regex placeholder("[A-Z]+_PLACEHOLDER|PLACEHOLDER");
  for (const auto& [key, text] : en) {
    // Has to stop the test on a missing key, since hu.at(key) below would throw.
    ASSERT_TRUE(hu.count(key)) << key;
    EXPECT_FALSE(text.empty()) << key;
    EXPECT_FALSE(hu.at(key).empty()) << key;
    // Multisets ignore order but keep the count. A translation may move its placeholders around,
    // but using one twice where English uses it once fails.
    std::multiset<std::string> a, b;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
      a.insert(it->str());
    const std::string& other = hu.at(key);
    for (std::sregex_iterator it(other.begin(), other.end(), placeholder), end; it != end; ++it)
      b.insert(it->str());
    EXPECT_EQ(a, b) << key;
  }
  // Each English key was found in the Hungarian table above, so equal sizes mean that Hungarian
  // has no extra keys either.
  EXPECT_EQ(en.size(), hu.size());
}

// Every literal the game's sources pass to a table or text look-up is in the tables.
TEST_F(ContentTablesTest, EveryLiteralLookedUpInTheSourcesExists) {
  std::set<std::string> variables, constants, texts;
  for (const auto& row : Table<game::VariableData>("Settings/Variables")) variables.insert(row.CommonKey);
  for (const auto& row : Table<game::ConstantsDataController::ConstantsData>("Settings/Constants")) {
    constants.insert(row.CommonKey);
  }
  // The English keys stand for both languages, as BothTextTablesAgree requires the tables to share
  // them.
  for (const auto& [key, text] : Texts("en")) texts.insert(key);
  // Group 1 is the function and group 2 the literal. One argument may come before the literal, so
  // SetLocalizedText(label, "ok") yields ok. An argument containing a comma, parenthesis or quote
  // is not matched, so such a call goes unchecked. A key glued together in code, as in "level_" +
  // n, is looked up as level_ and fails unless the table holds just that.
  const std::regex call(
      R"re((GetVariableSettings|GetConstant|GetStringForKey|SetLocalizedText)\(\s*(?:[^,()"]+,\s*)?"([^"]+)")re");
  // DUZE_SOURCE_DIR is a macro the build has to define. The test reads the source tree at run
  // time, so it needs that folder on the machine where it runs.
  const std::filesystem::path root(DUZE_SOURCE_DIR);
  int found = 0;
  for (const char* folder : {"game", "player", "creatures", "world", "screens"}) {
    // A folder that does not exist is skipped, because the directory iterator would throw on it. A
    // renamed folder therefore drops out of the scan silently.
    if (!std::filesystem::is_directory(root / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream buffer;
      buffer << in.rdbuf();
      // Kept in a named string because the regex iterators point into it for the whole loop.
      // Comments are part of the text, so a call written in a comment is checked too.
      const std::string source = buffer.str();
      for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
        const std::string function = (*it)[1];
        const std::string key = (*it)[2];
        ++found;
        // GetStringForKey and SetLocalizedText both fall through to the texts. A function added to
        // the pattern above lands there as well unless it gets its own branch.
        const std::set<std::string>& table = function == "GetVariableSettings" ? variables
                                             : function == "GetConstant"       ? constants
                                                                               : texts;
        EXPECT_TRUE(table.count(key)) << function << "(\"" << key << "\") in " << entry.path();
      }
    }
  }
  (void)found;  // the scan guards later sources too; today's may hold no literal
}

}  // namespace
