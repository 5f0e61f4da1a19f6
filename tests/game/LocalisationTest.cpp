/*
 * Checks how texts are looked up by key, altered and shown on labels. The fixture supplies an
 * English and a Hungarian table; the tests build a text directly or bind one to a label, then
 * change the text or the selected locale and read the result. Two tests stand apart from that
 * path: one reads an XML resource into a shared dictionary, the other queries a character sheet.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/localisation/Localisation.h"
#include "engine/ui/Text.h"
#include "game/LocalizedTextUpdater.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

class TextsTest : public testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Resource("Localization/Locales", R"([{"code":"en","name":"English"},{"code":"hu","name":"Magyar"}])");
    // The raw string keeps both backslashes, so JSON parsing leaves a backslash and an n in the
    // value. Turning that pair into a line break is left to the text pipeline, as the first case
    // below checks.
    Resource("Localization/default_en",
             R"({"two":"first\\nsecond","crystals":"Collect NUMBER_PLACEHOLDER crystals",
                 "lower":"find number_placeholder here","river":"árvíz tűrő","empty":""})");
    Resource("Localization/default_hu", R"({"crystals":"Gyűjts NUMBER_PLACEHOLDER kristályt"})");
  }
  eng::Ref<eng::Text> Label(const char* name = "Label") {
    return world->CreateObject(name)->AddComponent<eng::Text>();
  }
};

TEST_F(TextsTest, ThePipelineRunsInItsOrder) {
  // Case changes run before replacements, whatever the order of the calls. The "lower" text is
  // upper-cased first, so the lower-case number_placeholder no longer matches and the 7 never
  // appears; the upper-case placeholder of "crystals" still matches and becomes 12. A key without
  // an entry comes back as itself.
  struct Case {
    const char* key;
    std::function<void(LocalizedText&)> setup;
    const char* expected;
  } cases[] = {
      {"two", [](LocalizedText&) {}, "first\nsecond"},
      {"river", [](LocalizedText& t) { t.ToUpper(); }, "ÁRVÍZ TŰRŐ"},
      {"river", [](LocalizedText& t) { t.ToUpperFirstChar(); }, "Árvíz tűrő"},
      {"crystals", [](LocalizedText& t) { t.Replace("NUMBER_PLACEHOLDER", "12").ToUpper(); },
       "COLLECT 12 CRYSTALS"},
      {"lower", [](LocalizedText& t) { t.Replace("number_placeholder", "7").ToUpper(); },
       "FIND NUMBER_PLACEHOLDER HERE"},
      {"crystals", [](LocalizedText& t) { t.AddPrefix("<s>").AddSuffix("</s>").ToLower(); },
       "<s>collect number_placeholder crystals</s>"},
      {"empty", [](LocalizedText& t) { t.ToUpperFirstChar(); }, ""},
      {"nothing_here", [](LocalizedText&) {}, "nothing_here"},
  };
  for (const auto& c : cases) {
    LocalizedText text(c.key);
    c.setup(text);
    EXPECT_EQ(text.GetLocalizedValue(), c.expected) << c.key;
  }
}

TEST_F(TextsTest, ABoundLabelFollowsItsTextAndTheLocale) {
  auto label = Label();
  auto text = LanguageController::SetLocalizedText(label, "crystals");
  EXPECT_EQ(label->text(), "Collect NUMBER_PLACEHOLDER crystals");
  text->Replace("NUMBER_PLACEHOLDER", "3");
  EXPECT_EQ(label->text(), "Collect 3 crystals");
  // The replacement belongs to the text and not to one language, so the 3 is applied again to the
  // Hungarian string.
  eng::Localisation::Of(world.world()).SetSelectedLocale("hu");
  EXPECT_EQ(label->text(), "Gyűjts 3 kristályt");

  // Binding again replaces the text; the label follows only the new one, with one updater.
  auto second = LanguageController::SetLocalizedText(label, "two");
  // The first text is no longer bound; a leftover subscription would overwrite the label here.
  text->ToUpper();
  EXPECT_EQ(label->text(), "first\nsecond");
  EXPECT_EQ(label->sceneObject()->GetComponents<LocalizedTextUpdater>().size(), 1u);
  EXPECT_NE(second, text);
}

TEST_F(TextsTest, AnInactiveLabelCatchesUpWhenShown) {
  auto label = Label();
  LanguageController::SetLocalizedText(label, "crystals");
  label->sceneObject()->SetActive(false);
  // The locale changes while the label is hidden, so the label keeps its English text until
  // activation refreshes it.
  eng::Localisation::Of(world.world()).SetSelectedLocale("hu");
  EXPECT_EQ(label->text(), "Collect NUMBER_PLACEHOLDER crystals");
  label->sceneObject()->SetActive(true);
  EXPECT_EQ(label->text(), "Gyűjts NUMBER_PLACEHOLDER kristályt");
}

TEST_F(TextsTest, LegacyLangReaderOverXml) {
  Resource("lang",
           "<root><en><s key=\"a\">Alpha</s><s key=\"a\">again</s><s name=\"b\">B &amp; c</s></en>"
           "<hu><s key=\"a\">Alfa</s></hu></root>");
  // The first entry for a repeated key wins, so "a" stays Alpha and the count is 2. The name
  // attribute serves as a key as well.
  LanguageController::Lang("en");
  EXPECT_EQ(LanguageController::langDict.Count(), 2);
  EXPECT_EQ(LanguageController::langDict.At("a"), "Alpha");
  EXPECT_EQ(LanguageController::langDict.At("b"), "B & c");
  Resource("lang", "<root><en><s key=\"a\">broken</en></root>");
  // Loaded resources are dropped so that the next call reads the broken text. The failed read
  // leaves the dictionary empty instead of keeping the two earlier entries.
  world->platform().resources().UnloadAll();
  LanguageController::Lang("en");
  EXPECT_EQ(LanguageController::langDict.Count(), 0);
  EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, "not readable XML"));
}

TEST_F(TextsTest, CharacterSheet) {
  auto sheet = world->CreateDataAsset<GPTi18n::CharacterSheet>();
  sheet->m_sheets = {{"Duze", "brave"}, {"Mute", ""}};
  EXPECT_TRUE(sheet->HasCharacter("Duze"));
  // An empty description counts as no character, yet GetDescription still tells a listed entry,
  // which gives an empty string, from an unlisted one, which gives nullopt.
  EXPECT_FALSE(sheet->HasCharacter("Mute"));
  EXPECT_EQ(sheet->GetDescription("Mute"), "");
  EXPECT_EQ(sheet->GetDescription("Nobody"), std::nullopt);
}

}  // namespace
}  // namespace game
