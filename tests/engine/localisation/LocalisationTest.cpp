/*
 * Checks the choice of language and the lookup of texts, with tables registered as in-memory JSON
 * resources. The first start picks a locale and stores it in the player preferences; lookups then
 * go from the selected table to English and at last to the key itself, and listeners hear of real
 * changes only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/localisation/Localisation.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"

namespace {

class LocalisationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& resources = world->platform().resources();
    resources.Register("Localization/Locales",
                       R"([{"code":"en","name":"English"},{"code":"hu","name":"Magyar"}])");
    // The Hungarian table below has no "quit", which is what makes the fallback to English
    // visible.
    resources.Register("Localization/menu_en", R"({"play":"Play","quit":"Quit"})");
    resources.Register("Localization/menu_hu", R"({"play":"Játék"})");
  }
  eng::Localisation& l10n() { return eng::Localisation::Of(world.world()); }
  eng::testing::TestWorld world;
};

TEST_F(LocalisationTest, FirstStartTakesAListedSystemLanguageAndRemembersIt) {
  struct Case {
    const char* system;
    const char* expected;
  } cases[] = {{"hu", "hu"}, {"de", "en"}};
  for (const Case& c : cases) {
    // Each case needs a world of its own, as the choice is made on first use. "de" is not among
    // the listed locales and ends up as "en".
    eng::testing::TestWorld fresh;
    fresh->platform().resources().Register(
        "Localization/Locales", R"([{"code":"en","name":"English"},{"code":"hu","name":"Magyar"}])");
    fresh->platform().application().SetSystemLanguage(c.system);
    EXPECT_EQ(eng::Localisation::Of(fresh.world()).selectedLocale().code, c.expected) << c.system;
    EXPECT_EQ(eng::PlayerPrefs::GetString(eng::Localisation::kSelectedLocaleKey), c.expected);
  }
}

TEST_F(LocalisationTest, LookupFallsBackToEnglishThenTheKeyWithOneWarning) {
  l10n().SetSelectedLocale("hu");
  EXPECT_EQ(l10n().GetString("menu", "play"), "Játék");
  EXPECT_EQ(l10n().GetString("menu", "quit"), "Quit");
  EXPECT_EQ(l10n().GetString("menu", "missing"), "missing");
  EXPECT_EQ(l10n().GetString("menu", "missing"), "missing");
  // Three of the four lookups fall back, yet there is one warning in all: asking for the missing
  // key again adds none.
  EXPECT_EQ(world.log().Count(eng::LogType::Warning), 1u);
}

TEST_F(LocalisationTest, SelectionChangesRaiseAfterTheChange) {
  std::vector<std::string> seen;
  l10n().selectedLocaleChanged +=
      [&](const eng::Locale& locale) { seen.push_back(locale.code + "/" + l10n().selectedLocale().code); };
  l10n().SetSelectedLocale("hu");
  l10n().SetSelectedLocale("hu");  // already selected: nothing
  l10n().SetSelectedLocale("xx");  // unknown: refused
  l10n().SetSelectedLocale("en");
  // Four calls leave two entries, since the repeated and the unknown locale raise nothing.
  EXPECT_EQ(seen, (std::vector<std::string>{"hu/hu", "en/en"}));
  EXPECT_EQ(l10n().locales().size(), 2u);
  EXPECT_EQ(l10n().locales()[1].name, "Magyar");
}

}  // namespace
