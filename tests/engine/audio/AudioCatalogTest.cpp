/*
 * Checks how the audio catalogue turns JSON into clips and what it does with input it cannot use.
 * A clip is found by kind and number together, and bad entries are dropped one at a time with an
 * error in the log. A log capture is opened before each checked parse so its messages are caught.
 * The last test goes through the manager, which reads the catalogue from the world's resources
 * when first needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioCatalog.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"

namespace {

TEST(AudioCatalog, ReadsEntriesWithDefaults) {
  eng::LogCapture log;
  const auto catalog = eng::AudioCatalog::Parse(
      R"([{"kind":"sound","number":5,"name":"button_hit","length":0.25,"volume":0.8,"spatial":true},
          {"kind":"music","number":5,"length":180,"loop":true}])",
      "test");
  ASSERT_EQ(catalog.clips().size(), 2u);
  // Sound 5 and music 5 live side by side, because the number is unique only within its kind.
  const eng::AudioClip* hit = catalog.Find({eng::AudioKind::Sound, 5});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name, "button_hit");
  EXPECT_FLOAT_EQ(hit->length, 0.25f);
  EXPECT_FLOAT_EQ(hit->volume, 0.8f);
  EXPECT_TRUE(hit->spatial);
  EXPECT_FALSE(hit->loop);
  const eng::AudioClip* track = catalog.Find({eng::AudioKind::Music, 5});
  ASSERT_NE(track, nullptr);
  // The entry gives no volume, so it gets full volume; likewise the sound above, without "loop",
  // does not loop.
  EXPECT_EQ(track->volume, 1.f);
  EXPECT_TRUE(track->loop);
  EXPECT_EQ(catalog.Find({eng::AudioKind::Music, 6}), nullptr);
  EXPECT_EQ(log.Count(eng::LogType::Error), 0u);
}

TEST(AudioCatalog, RefusesBadEntriesOneByOne) {
  struct Case {
    const char* entry;
    const char* fragment;
  } cases[] = {
      {R"({"number":1,"length":1})", "\"kind\""},
      {R"({"kind":"voice","number":1,"length":1})", "\"kind\""},
      {R"({"kind":"sound","length":1})", "\"number\""},
      {R"({"kind":"sound","number":1.5,"length":1})", "\"number\""},
      {R"({"kind":"sound","number":1})", "\"length\""},
      {R"({"kind":"sound","number":1,"length":-2})", "\"length\""},
      {R"({"kind":"sound","number":1,"length":1,"loop":"yes"})", "\"loop\""},
      {R"({"kind":"sound","number":1,"length":1,"volume":"loud"})", "\"volume\""},
      {R"(7)", "not an object"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps an earlier case's message from satisfying this one's
    // checks.
    eng::LogCapture log;
    // A good entry comes first, so the bad one has index 1 and the single remaining clip shows
    // that its neighbour survived.
    const std::string json = std::string(R"([{"kind":"sound","number":0,"length":1},)") + c.entry + "]";
    const auto catalog = eng::AudioCatalog::Parse(json, "Audio/Test");
    EXPECT_EQ(catalog.clips().size(), 1u) << c.entry;
    EXPECT_TRUE(log.Contains(eng::LogType::Error, "'Audio/Test', entry 1: ")) << c.entry;
    EXPECT_TRUE(log.Contains(eng::LogType::Error, c.fragment)) << c.entry;
  }
}

TEST(AudioCatalog, KeepsTheFirstOfARepeatedClipAndRefusesANonArray) {
  eng::LogCapture log;
  const auto catalog = eng::AudioCatalog::Parse(
      R"([{"kind":"sound","number":3,"length":1},{"kind":"sound","number":3,"length":9}])", "x");
  ASSERT_EQ(catalog.clips().size(), 1u);
  // The length tells the two entries apart: 1 is the first, 9 the refused repeat.
  EXPECT_EQ(catalog.clips()[0].length, 1.f);
  EXPECT_TRUE(log.Contains(eng::LogType::Error, "repeats sound 3"));
  // The first text is valid JSON of the wrong shape, the second does not parse; both give an empty
  // catalogue.
  for (const char* text : {"{}", "not json"}) {
    EXPECT_TRUE(eng::AudioCatalog::Parse(text, "x").clips().empty()) << text;
  }
  EXPECT_TRUE(log.Contains(eng::LogType::Error, "is not a JSON array"));
}

TEST(AudioCatalog, TheManagerLoadsTheContentFileOnFirstUse) {
  eng::testing::TestWorld world;
  // The content must be registered before the first sound is played, since that is when it is
  // read.
  world->platform().resources().Register(eng::AudioCatalog::kResourcePath,
                                         R"([{"kind":"sound","number":9,"length":2}])");
  auto& audio = eng::AudioManager::Of(world.world());
  EXPECT_TRUE(audio.PlaySound(9).isPlaying());
  EXPECT_EQ(audio.catalog().clips().size(), 1u);
}

}  // namespace
