// The shipped audio catalogue: one clip for every sound and track the game names, and nothing
// else; tracks loop and run a few minutes.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioCatalog.h"
#include "engine/core/Log.h"
#include "engine/meta/TypeOf.h"
#include "engine/platform/Resources.h"
#include "engine/testing/TestWorld.h"
#include "world/Music.h"
#include "world/Sounds.h"

namespace {

// Walks the enum by reflection and looks up each value under its kind and number. Comparing the
// clip's name with the enumerator's name catches a renumbered enum, where a number would still
// find a clip but the wrong one.
template <class E>
void ExpectEveryValueHasItsClip(const eng::AudioCatalog& catalog, eng::AudioKind kind, size_t expectedCount) {
  const auto entries = eng::meta::TypeOf<E>().EnumEntries();
  // A failed ASSERT leaves only this helper, not the calling test, so the remaining checks still
  // run.
  ASSERT_EQ(entries.size(), expectedCount);
  for (const eng::meta::EnumEntry& e : entries) {
    const eng::AudioClip* clip = catalog.Find({kind, static_cast<int32_t>(e.value)});
    ASSERT_NE(clip, nullptr) << e.name;
    EXPECT_EQ(clip->name, e.name);
    EXPECT_GT(clip->length, 0.f) << e.name;
    EXPECT_GT(clip->volume, 0.f) << e.name;
  }
}

TEST(AudioCatalogContent, HoldsAClipForEverySoundAndTrackAndNothingElse) {
  eng::testing::TestWorld world;
  const auto text = eng::Resources::LoadText(eng::AudioCatalog::kResourcePath);
  ASSERT_TRUE(text);
  const eng::AudioCatalog catalog = eng::AudioCatalog::Parse(*text, eng::AudioCatalog::kResourcePath);
  // Has to come after Parse, so that errors logged while reading the text are counted.
  EXPECT_EQ(world.log().Count(eng::LogType::Error), 0u) << ::testing::PrintToString(world.log().AllTexts());
  ExpectEveryValueHasItsClip<game::Sounds>(catalog, eng::AudioKind::Sound, 80);
  ExpectEveryValueHasItsClip<game::Music>(catalog, eng::AudioKind::Music, 8);
  // 80 sounds and 8 tracks were each found above, so a total of 88 leaves no room for a clip that
  // no enumerator names.
  EXPECT_EQ(catalog.clips().size(), 88u);
  for (const eng::AudioClip& clip : catalog.clips()) {
    if (clip.key.kind != eng::AudioKind::Music) continue;
    EXPECT_TRUE(clip.loop) << clip.name;
    EXPECT_GE(clip.length, 60.f) << clip.name;
    EXPECT_FALSE(clip.spatial) << clip.name;
  }
  // Sounds the game keeps as loops are flagged so, and a sound started 6.5 s in has the room.
  for (game::Sounds loop : {game::Sounds::duze_engine, game::Sounds::sandstorm, game::Sounds::waterfall_loop,
                            game::Sounds::worm_boss_appear, game::Sounds::duze_shield}) {
    EXPECT_TRUE(catalog.Find({eng::AudioKind::Sound, game::ToClip(loop)})->loop) << game::ToClip(loop);
  }
  EXPECT_GT(catalog.Find({eng::AudioKind::Sound, game::ToClip(game::Sounds::mothership_engine_full)})->length,
            6.5f);
  // The counterexample: a short sound must not loop, so flagging everything as a loop would fail.
  EXPECT_FALSE(catalog.Find({eng::AudioKind::Sound, game::ToClip(game::Sounds::button_hit)})->loop);
}

}  // namespace
