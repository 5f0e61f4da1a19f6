/*
 * Checks which music plays for a scene name and where a track resumes after a fight or a level
 * end. StartOrContinueMainMusic records the scene name and starts its track, FadeInFightMusic
 * saves the planet's position, and FadeOutFightMusic uses the recorded name to bring the planet's
 * track back. The tests compare the text of the calls logged by the world's AudioManager, and also
 * the static sources and timestamps. That state is static and carries over from one call to the
 * next, so the table tests reset it for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "tests/world/WorldFixture.h"
#include "world/Music.h"
#include "world/MusicController.h"

namespace {

using game::Music;
using game::MusicController;
using Kind = eng::AudioCall::Kind;

class MusicControllerTest : public game::testing::WorldFixture {
 protected:
  eng::AudioManager& audio() { return eng::AudioManager::Of(world.world()); }
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const auto& c : audio().calls()) out.push_back(c.Text());
    return out;
  }
  // Gives -1 when no music is current, so a comparison with an expected clip fails instead of
  // reading an empty value.
  [[nodiscard]] int CurrentTrack() {
    auto current = audio().currentMusic();
    return current ? current->clip.number : -1;
  }
};

// The seconds are passed as text because the log writes 6 and 1.5 in short form, while
// std::to_string would give 6.000000.
std::string Fade(Music track, const char* seconds) {
  return "FadeMusic " + std::to_string(game::ToClip(track)) + " " + seconds;
}
std::string Crossfade(Music track, const char* seconds) {
  return "CrossfadeMusic " + std::to_string(game::ToClip(track)) + " " + seconds + " false";
}

TEST_F(MusicControllerTest, TheTablePicksTrackFadeAndPositionByTheExactPrefix) {
  // A force time of -1 leaves the scene's own fade time, 6 or 2 seconds. Zero already counts as a
  // real time and replaces it, as 1.5 does. A null source marks a name that must match nothing:
  // the comparison is case-sensitive and takes the whole text, so "Desert_1" is not "Desert".
  struct Case {
    const char* prefix;
    float forceFadeTime;
    std::vector<std::string> calls;
    eng::AudioSource* source;
  } cases[] = {
      {"Desert",
       -1.f,
       {Fade(Music::planet_desert, "6"), "SetMusicPosition 30"},
       &MusicController::PLANET_DESERT_MUSIC},
      {"Desert",
       0.f,
       {Fade(Music::planet_desert, "0"), "SetMusicPosition 30"},
       &MusicController::PLANET_DESERT_MUSIC},
      {"Desert",
       1.5f,
       {Fade(Music::planet_desert, "1.5"), "SetMusicPosition 30"},
       &MusicController::PLANET_DESERT_MUSIC},
      {"Level",
       -1.f,
       {Fade(Music::planet_gas, "6"), "SetMusicPosition 30"},
       &MusicController::PLANET_GAS_MUSIC},
      {"WaterFall", -1.f, {Fade(Music::planet_waterfall, "6")}, &MusicController::PLANET_WATERFALL_MUSIC},
      {"Ruin", -1.f, {Fade(Music::planet_ruin, "6")}, &MusicController::PLANET_RUIN_MUSIC},
      {"Vulcan",
       -1.f,
       {Fade(Music::planet_vulcan, "6"), "SetMusicPosition 30"},
       &MusicController::PLANET_VULCAN_MUSIC},
      {"EndGame", -1.f, {Fade(Music::planet_vulcan, "2")}, &MusicController::PLANET_VULCAN_MUSIC},
      {"Tutorial", -1.f, {Fade(Music::tutorial_theme, "2")}, &MusicController::TUTORIAL_MUSIC},
      {"Loading", -1.f, {Fade(Music::tutorial_theme, "2")}, &MusicController::TUTORIAL_MUSIC},
      {"desert", -1.f, {}, nullptr},
      {"Desert_1", -1.f, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + " " + std::to_string(c.forceFadeTime));
    game::testing::ResetWorldStatics();
    // With 30 saved, a restored position shows up as "SetMusicPosition 30". "EndGame" plays the
    // vulcan track too but expects no such call, which shows that restoring depends on the scene
    // and not on the track alone.
    MusicController::PLANET_DESERT_LAST_TIMESTAMP = 30.f;
    MusicController::PLANET_GAS_LAST_TIMESTAMP = 30.f;
    MusicController::PLANET_VULCAN_LAST_TIMESTAMP = 30.f;
    audio().StopMusic();
    // Something must already be playing, so that an unknown name can be seen to leave it alone.
    // The log is cleared afterwards to keep these preparations out of the compared calls.
    eng::AudioSource before = audio().PlayMusic(game::ToClip(Music::main_menu));
    audio().ClearCalls();
    MusicController::StartOrContinueMainMusic(c.prefix, c.forceFadeTime);
    EXPECT_EQ(MusicController::currentSceneName, c.prefix);
    EXPECT_EQ(Calls(), c.calls);
    if (c.source) {
      EXPECT_TRUE(c.source->isPlaying());
      EXPECT_EQ(audio().currentMusic()->source, *c.source);
    } else {
      EXPECT_EQ(audio().currentMusic()->source, before);  // the music goes on
    }
  }
}

TEST_F(MusicControllerTest, TheFightEndsAndThePlanetResumesWhereTheFightBegan) {
  MusicController::StartOrContinueMainMusic("Desert", -1.f);
  // Twenty seconds are 80 frames of 0.25 s, which add up exactly in binary, so the positions below
  // can be compared with EXPECT_EQ.
  Run(20.f);
  MusicController::FadeInFightMusic();
  EXPECT_EQ(MusicController::PLANET_DESERT_LAST_TIMESTAMP, 20.f);
  EXPECT_EQ(CurrentTrack(), game::ToClip(Music::fight_theme));
  // The fight's 30 seconds must not move the planet's position: the track resumes at 20, not at
  // 50.
  Run(30.f);
  audio().ClearCalls();
  MusicController::FadeOutFightMusic();
  EXPECT_EQ(Calls(), (std::vector<std::string>{Crossfade(Music::planet_desert, "4"), "SetMusicPosition 20"}));
  EXPECT_EQ(audio().currentMusic()->source, MusicController::PLANET_DESERT_MUSIC);
  EXPECT_EQ(MusicController::PLANET_DESERT_MUSIC.time(), 20.f);
  EXPECT_EQ(audio().outgoingMusic()->clip.number, game::ToClip(Music::fight_theme));
}

TEST_F(MusicControllerTest, ALevelEndDuringAFightKeepsThePositionSavedWhenTheFightBegan) {
  MusicController::StartOrContinueMainMusic("Desert", -1.f);
  Run(20.f);
  MusicController::FadeInFightMusic();
  Run(10.f);  // the planet track has faded out and stopped
  EXPECT_FALSE(MusicController::PLANET_DESERT_MUSIC.isPlaying());
  MusicController::StopCurrentMusic();
  EXPECT_FALSE(audio().currentMusic());
  // The planet's source has already stopped by now, so stopping the music must not overwrite the
  // 20 saved at the start of the fight.
  EXPECT_EQ(MusicController::PLANET_DESERT_LAST_TIMESTAMP, 20.f);
  // The next level of the planet starts its track there.
  MusicController::StartOrContinueMainMusic("Desert", -1.f);
  EXPECT_EQ(MusicController::PLANET_DESERT_MUSIC.time(), 20.f);
  // Without a fight the level end saves where the track stands.
  Run(5.f);
  MusicController::StopCurrentMusic();
  // The track resumed at 20 and played for 5 more seconds.
  EXPECT_EQ(MusicController::PLANET_DESERT_LAST_TIMESTAMP, 25.f);
  // Another planet's position is kept while it is away.
  MusicController::StartOrContinueMainMusic("Ruin", -1.f);
  Run(3.f);
  MusicController::StopCurrentMusic();
  EXPECT_EQ(MusicController::PLANET_RUIN_LAST_TIMESTAMP, 3.f);
  EXPECT_EQ(MusicController::PLANET_DESERT_LAST_TIMESTAMP, 25.f);
}

TEST_F(MusicControllerTest, FightMusicEndsByTheSceneName) {
  // A null source means that the fight theme goes on. "Loading" starts the tutorial track like
  // "Tutorial" does, yet has no track to return to after a fight.
  struct Case {
    const char* prefix;
    std::vector<std::string> calls;
    eng::AudioSource* source;
  } cases[] = {
      {"Loading", {}, nullptr},
      {"desert", {}, nullptr},
      {"Tutorial", {Crossfade(Music::tutorial_theme, "4")}, &MusicController::TUTORIAL_MUSIC},
      {"EndGame", {Crossfade(Music::planet_vulcan, "4")}, &MusicController::PLANET_VULCAN_MUSIC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    game::testing::ResetWorldStatics();
    MusicController::PLANET_VULCAN_LAST_TIMESTAMP = 12.f;  // "EndGame" restores no position
    MusicController::StartOrContinueMainMusic(c.prefix, -1.f);
    Run(3.f);
    MusicController::FadeInFightMusic();
    Run(3.f);
    audio().ClearCalls();
    MusicController::FadeOutFightMusic();
    EXPECT_EQ(Calls(), c.calls);
    if (c.source) {
      EXPECT_EQ(audio().currentMusic()->source, *c.source);
      // The track begins again from the start, although it had played for 3 seconds before the
      // fight and, for "EndGame", a position of 12 was saved.
      EXPECT_EQ(c.source->time(), 0.f);
    } else {
      EXPECT_EQ(CurrentTrack(), game::ToClip(Music::fight_theme));
    }
  }
}

TEST_F(MusicControllerTest, ARestartOfTheSamePlanetKeepsItsMusicPlaying) {
  MusicController::StartOrContinueMainMusic("Level", -1.f);
  // A copy of the source, to tell later whether the second start kept this very playback or
  // replaced it with a new one of the same clip.
  const eng::AudioSource first = MusicController::PLANET_GAS_MUSIC;
  Run(8.f);
  MusicController::StartOrContinueMainMusic("Level", -1.f);
  EXPECT_EQ(MusicController::PLANET_GAS_MUSIC, first);
  EXPECT_TRUE(first.isPlaying());
  EXPECT_EQ(first.time(), 8.f);
  // An outgoing track would mean that the restart had faded from the music to itself.
  EXPECT_FALSE(audio().outgoingMusic());
}

TEST_F(MusicControllerTest, InitMakesTheInstanceOnceAndResetForgetsEverything) {
  MusicController::MusicControllerInit();
  EXPECT_TRUE(MusicController::Instance().Initialized);
  MusicController::MusicControllerInit();
  EXPECT_TRUE(MusicController::Instance().Initialized);
  MusicController::StartOrContinueMainMusic("Ruin", -1.f);
  MusicController::PLANET_RUIN_LAST_TIMESTAMP = 4.f;
  MusicController::ResetForTests();
  EXPECT_FALSE(MusicController::Instance().Initialized);
  EXPECT_EQ(MusicController::currentSceneName, "");
  EXPECT_EQ(MusicController::PLANET_RUIN_LAST_TIMESTAMP, 0.f);
  EXPECT_FALSE(MusicController::PLANET_RUIN_MUSIC);
  // Saving with no source recorded saves nothing.
  MusicController::currentSceneName = "Ruin";
  // The name is set by hand after the reset, so it points to a planet whose source is empty. The
  // save has to cope with that and leave the timestamp at 0.
  MusicController::SaveCurrentTimeStampForMusic();
  EXPECT_EQ(MusicController::PLANET_RUIN_LAST_TIMESTAMP, 0.f);
}

}  // namespace
