/*
 * Tests the audio manager by simulated playback: sounds and music advance with the world's frames,
 * and handles, voices, fades and the call log are read back. The manager keeps at most a current
 * and an outgoing track in these tests, while sounds are separate voices that may follow a
 * transform. Handles can outlive their voices and then do nothing. Time is unscaled and stops only
 * for a listener pause or a paused handle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/testing/TestWorld.h"

namespace {

using eng::AudioKind;

// Sounds: 0 a one-shot of 1 s, 1 a loop of 2 s. Music: 0 a track of 100 s, 1 one of 60 s.
constexpr int kBlip = 0;
constexpr int kHum = 1;
// Music has its own numbering, so kTrackA and kBlip can both be 0.
constexpr int kTrackA = 0;
constexpr int kTrackB = 1;

class AudioTest : public ::testing::Test {
 protected:
  // The world member is already built when this body runs, so the manager can be looked up here.
  AudioTest() {
    // After the name come length, volume, loop and spatial. The volumes 0.5 of "blip" and 0.8 of
    // "a" enter the loudness products tested below.
    audio().SetCatalog(eng::AudioCatalog({
        {{AudioKind::Sound, kBlip}, "blip", 1.f, 0.5f, false, true},
        {{AudioKind::Sound, kHum}, "hum", 2.f, 1.f, true, true},
        {{AudioKind::Music, kTrackA}, "a", 100.f, 0.8f, true, false},
        {{AudioKind::Music, kTrackB}, "b", 60.f, 1.f, true, false},
    }));
  }
  eng::AudioManager& audio() { return eng::AudioManager::Of(world.world()); }
  // Runs `seconds` of unscaled time in frames of 0.25 s (exact in binary).
  void Run(float seconds) { world.Frames(static_cast<int>(seconds * 4.f), 0.25f); }

  eng::testing::TestWorld world;
};

TEST_F(AudioTest, AStaleHandleNeverReachesTheVoiceThatReusesItsSlot) {
  eng::AudioSource first = audio().PlaySound(kBlip);
  // Run makes whole frames of 0.25 s and cuts off any remainder, so its argument should be a
  // multiple of 0.25; 1.5 gives six frames.
  Run(1.5f);  // the one-shot ends
  EXPECT_FALSE(first.isPlaying());
  EXPECT_FALSE(first);
  EXPECT_EQ(first.time(), 1.f);  // its last time is kept
  eng::AudioSource second = audio().PlaySoundLoop(kHum);
  // One voice in the list means the finished one is gone and the loop has taken over.
  ASSERT_EQ(audio().Voices().size(), 1u);
  // Each of these would visibly change the loop if the old handle still reached it: stopped,
  // volume 0.1, pitch 3 or time 1.5.
  first.Stop();
  first.Pause();
  first.SetVolume(0.1f);
  first.SetPitch(3.f);
  first.SetTime(1.5f);
  EXPECT_TRUE(second.isPlaying());
  EXPECT_EQ(second.volume(), 1.f);
  EXPECT_EQ(second.pitch(), 1.f);
  EXPECT_EQ(second.time(), 0.f);
  EXPECT_FALSE(first.isPlaying());
  EXPECT_FALSE(first.clip());
  EXPECT_FALSE(first == second);
  EXPECT_EQ(second.clip()->number, kHum);
}

TEST_F(AudioTest, LoopsStopWithStopAllLoopsAndEverySoundWithStopAllSounds) {
  struct Case {
    bool allSounds;
    bool oneShotPlays;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    // Clears the voices of the previous case, so each one starts from silence.
    audio().StopAllSounds();
    audio().StopMusic();
    // The call decides whether a sound counts as a loop, not the clip's flag: here the looping
    // clip is played once and the one-shot is looped.
    eng::AudioSource once = audio().PlaySound(kHum);  // a loop clip played once
    eng::AudioSource loop = audio().PlaySoundLoop(kBlip);
    eng::AudioSource track = audio().PlayMusic(kTrackA);
    if (c.allSounds)
      audio().StopAllSounds();
    else
      audio().StopAllLoops(false);
    EXPECT_FALSE(loop.isPlaying()) << c.allSounds;
    EXPECT_EQ(once.isPlaying(), c.oneShotPlays) << c.allSounds;
    EXPECT_TRUE(track.isPlaying()) << c.allSounds;
  }
  // This relies on the order of the cases, since the last one ends with StopAllSounds.
  EXPECT_EQ(audio().calls().back().kind, eng::AudioCall::Kind::StopAllSounds);
  // A sound played once runs to its end and stops; a loop wraps.
  audio().StopAllSounds();
  eng::AudioSource once = audio().PlaySound(kHum);
  eng::AudioSource loop = audio().PlaySoundLoop(kHum);
  // On the 2 s clip, 2.5 s stop the single play at exactly 2 and bring the loop round to 0.5.
  Run(2.5f);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(once.time(), 2.f);
  EXPECT_TRUE(loop.isPlaying());
  EXPECT_FLOAT_EQ(loop.time(), 0.5f);
}

TEST_F(AudioTest, LoudnessIsTheProductOfClipHandleKindAndListenerVolumes) {
  // In the second case the sound is 0.5 of the clip times 0.5, 0.5 and 0.5, or 0.0625, and the
  // music is 0.8 times 0.5, 0.25 and 0.5, or 0.05. In the third each factor is clamped first, so
  // handle 2 counts as 1 and sound volume -1 as 0.
  struct Case {
    float handle, sound, music, listener;
    float expectedSound, expectedMusic;
  } cases[] = {
      {1.f, 1.f, 1.f, 1.f, 0.5f, 0.8f},
      {0.5f, 0.5f, 0.25f, 0.5f, 0.0625f, 0.05f},
      {2.f, -1.f, 3.f, 1.f, 0.f, 0.8f},  // clamped to 0..1
      {1.f, 1.f, 1.f, 0.f, 0.f, 0.f},
  };
  for (const Case& c : cases) {
    eng::AudioSource blip = audio().PlaySound(kBlip);
    eng::AudioSource track = audio().PlayMusic(kTrackA);
    blip.SetVolume(c.handle);
    track.SetVolume(c.handle);
    audio().SetSoundVolume(c.sound);
    audio().SetMusicVolume(c.music);
    eng::AudioListener::SetVolume(c.listener);
    // Starts at an impossible loudness, so a voice missing from the list fails the check instead
    // of passing as silent.
    float soundLoudness = -1.f;
    for (const auto& v : audio().Voices())
      if (v.source == blip) soundLoudness = v.effectiveVolume;
    EXPECT_FLOAT_EQ(soundLoudness, c.expectedSound) << c.handle << " " << c.sound;
    EXPECT_FLOAT_EQ(audio().currentMusic()->effectiveVolume, c.expectedMusic) << c.handle << " " << c.music;
    // Sounds pile up while PlayMusic replaces its track, so only the sound is stopped here.
    blip.Stop();
  }
  audio().SetMusicVolume(7.f);
  EXPECT_EQ(audio().musicVolume(), 1.f);
}

TEST_F(AudioTest, CrossfadeMovesTheOutgoingTrackToZeroAndTheNewOneToTheMusicVolume) {
  audio().SetMusicVolume(0.5f);
  eng::AudioSource a = audio().PlayMusic(kTrackA);
  Run(10.f);
  eng::AudioSource b = audio().CrossfadeMusic(kTrackB, 4.f, false);
  EXPECT_EQ(audio().currentMusic()->source, b);
  EXPECT_EQ(audio().outgoingMusic()->source, a);
  Run(1.f);
  EXPECT_FLOAT_EQ(audio().currentMusic()->fade, 0.25f);
  // A quarter of the 4 s fade has passed: 0.25 times the clip's volume 1 times the music volume
  // 0.5 gives 0.125.
  EXPECT_FLOAT_EQ(audio().currentMusic()->effectiveVolume, 0.125f);
  EXPECT_FLOAT_EQ(audio().outgoingMusic()->fade, 0.75f);
  // The outgoing track plays on while it fades: 10 s before the crossfade and 1 s since.
  EXPECT_FLOAT_EQ(audio().outgoingMusic()->time, 11.f);
  EXPECT_FLOAT_EQ(b.time(), 1.f);  // from its start
  Run(3.f);
  // After the full 4 s the old track is dropped, and its handle reports that it has stopped.
  EXPECT_FALSE(audio().outgoingMusic());
  EXPECT_FALSE(a.isPlaying());
  EXPECT_EQ(audio().currentMusic()->fade, 1.f);
  // The carry flag starts the new track at the old one's time, modulo its length.
  Run(60.f);
  // This track has run 64 s of its 60 s length, so it stands at 4 s. The new one is 100 s long,
  // and the modulo leaves 4 as it is.
  const float bTime = b.time();
  eng::AudioSource again = audio().CrossfadeMusic(kTrackA, 2.f, true);
  EXPECT_EQ(again.time(), bTime);
}

TEST_F(AudioTest, AFadeToTheCurrentTrackKeepsItAndZeroSecondsSwitchAtOnce) {
  eng::AudioSource a = audio().FadeMusic(kTrackA, 2.f);
  Run(1.f);
  EXPECT_EQ(audio().FadeMusic(kTrackA, 6.f), a);  // keeps playing, its fade goes on
  EXPECT_EQ(audio().CrossfadeMusic(kTrackA, 6.f, false), a);
  Run(1.f);
  // The first fade of 2 s finishes on time; the later requests for 6 s neither restart nor stretch
  // it.
  EXPECT_EQ(audio().currentMusic()->fade, 1.f);
  EXPECT_FLOAT_EQ(a.time(), 2.f);
  // Negative lengths are treated like zero: no outgoing track is kept and the new one is at full
  // fade at once.
  for (float seconds : {0.f, -1.f}) {
    eng::AudioSource b = audio().FadeMusic(kTrackB, seconds);
    EXPECT_FALSE(audio().outgoingMusic()) << seconds;
    EXPECT_EQ(audio().currentMusic()->fade, 1.f) << seconds;
    EXPECT_TRUE(b.isPlaying());
    // Switching back makes track A current again, so the next round really changes to track B.
    audio().FadeMusic(kTrackA, seconds);
    EXPECT_FALSE(b.isPlaying());
  }
  // A paused current track is not "playing": a fade to it starts it anew.
  eng::AudioSource paused = audio().PlayMusic(kTrackA);
  paused.Pause();
  EXPECT_FALSE(audio().FadeMusic(kTrackA, 1.f) == paused);
}

TEST_F(AudioTest, PlayMusicSwitchesFromTheStartAndStopEndsBothTracks) {
  eng::AudioSource a = audio().PlayMusic(kTrackA);
  Run(5.f);
  // Unlike a fade to the current track, PlayMusic starts it anew and the earlier handle ends.
  eng::AudioSource again = audio().PlayMusic(kTrackA);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_EQ(again.time(), 0.f);
  audio().CrossfadeMusic(kTrackB, 4.f, false);
  ASSERT_TRUE(audio().outgoingMusic());
  audio().StopMusic();
  EXPECT_FALSE(audio().currentMusic());
  EXPECT_FALSE(audio().outgoingMusic());
  // Voices lists music as well as sounds, so an empty list covers both tracks of the crossfade.
  EXPECT_TRUE(audio().Voices().empty());
}

TEST_F(AudioTest, SetMusicPositionWrapsByTheTrackLength) {
  struct Case {
    float position, expected;
  } cases[] = {{10.f, 10.f}, {100.f, 0.f}, {105.f, 5.f}, {-5.f, 95.f}, {250.f, 50.f}};
  // The track is 100 s long: 250 leaves 50 after two full turns, -5 counts back from the end to
  // 95, and exactly 100 is the start again.
  eng::AudioSource a = audio().PlayMusic(kTrackA);
  for (const Case& c : cases) {
    audio().SetMusicPosition(c.position);
    EXPECT_FLOAT_EQ(a.time(), c.expected) << c.position;
  }
  audio().StopMusic();
  audio().SetMusicPosition(3.f);  // no current track: nothing
  EXPECT_FALSE(audio().currentMusic());
}

TEST_F(AudioTest, TheListenerPauseFreezesTimesFadesAndPositions) {
  auto ship = world.Spawn("Ship", {1.f, 2.f, 0.f});
  eng::AudioSource hum = audio().PlaySoundLoop(kHum, ship.transform());
  audio().PlayMusic(kTrackA);
  audio().CrossfadeMusic(kTrackB, 4.f, false);
  Run(1.f);
  eng::AudioListener::SetPause(true);
  EXPECT_TRUE(eng::AudioListener::pause());
  // The ship moves during the pause, so the voice's old position below shows that following is
  // frozen too.
  ship.transform()->SetPosition({5.f, 5.f, 0.f});
  // Ten seconds would have ended the 4 s crossfade and wrapped the loop several times.
  Run(10.f);
  EXPECT_FLOAT_EQ(hum.time(), 1.f);
  // A listener pause is not a handle pause: the handle still reports that it plays.
  EXPECT_TRUE(hum.isPlaying());
  EXPECT_FLOAT_EQ(audio().currentMusic()->fade, 0.25f);
  ASSERT_TRUE(audio().outgoingMusic());
  EXPECT_EQ(audio().Voices()[0].position, (eng::Vector3{1.f, 2.f, 0.f}));
  eng::AudioListener::SetPause(false);
  Run(1.f);
  // Only the one second before and the one after the pause count, 2 of 4 s; the paused time is not
  // caught up.
  EXPECT_FLOAT_EQ(audio().currentMusic()->fade, 0.5f);
  EXPECT_EQ(audio().Voices()[0].position, (eng::Vector3{5.f, 5.f, 0.f}));
}

TEST_F(AudioTest, AudioRunsOnUnscaledTimeSoAFadeGoesOnAtTimeScaleZero) {
  // Scaled time stands still from here on, so any progress below must come from unscaled frames.
  world->SetTimeScale(0.f);
  audio().PlayMusic(kTrackA);
  eng::AudioSource b = audio().CrossfadeMusic(kTrackB, 2.f, false);
  Run(2.f);
  EXPECT_FALSE(audio().outgoingMusic());
  EXPECT_EQ(audio().currentMusic()->fade, 1.f);
  EXPECT_FLOAT_EQ(b.time(), 2.f);
}

TEST_F(AudioTest, PlacedSoundsFollowTheirTransformAndStayWhereItWasDestroyed) {
  auto ship = world.Spawn("Ship", {1.f, 0.f, 0.f});
  audio().PlaySound(kBlip, ship.transform());
  audio().PlaySound(kBlip);
  ASSERT_EQ(audio().Voices().size(), 2u);
  EXPECT_TRUE(audio().Voices()[0].placed);
  EXPECT_EQ(audio().Voices()[0].follow, ship.transform());
  EXPECT_FALSE(audio().Voices()[1].placed);
  ship.transform()->SetPosition({3.f, 4.f, 0.f});
  // Frames are kept to three of 0.25 s in this test, because the 1 s sound must still be there at
  // the end.
  world.Frame(0.25f);
  EXPECT_EQ(audio().Voices()[0].position, (eng::Vector3{3.f, 4.f, 0.f}));
  // The move and the destruction happen with no frame between them, yet the voice ends at x = 6
  // and not at the 3 it last showed.
  ship.transform()->SetPosition({6.f, 4.f, 0.f});
  world->Destroy(ship.object());
  world.Frame(0.25f);
  world.Frame(0.25f);
  ASSERT_EQ(audio().Voices().size(), 2u);
  EXPECT_FALSE(audio().Voices()[0].follow);
  EXPECT_EQ(audio().Voices()[0].position, (eng::Vector3{6.f, 4.f, 0.f}));
}

TEST_F(AudioTest, AMissingClipPlaysNothingAndWarns) {
  // The plus turns each lambda into a plain function pointer; without it the three would have
  // different types and could not share one list.
  for (auto play : {+[](eng::AudioManager& a) { return a.PlaySound(42); },
                    +[](eng::AudioManager& a) { return a.PlaySoundLoop(42); },
                    +[](eng::AudioManager& a) { return a.FadeMusic(42, 1.f); }}) {
    eng::AudioSource none = play(audio());
    EXPECT_FALSE(none.isPlaying());
    // Using the handle of a sound that never started is allowed and has no effect.
    none.Stop();
    none.SetTime(3.f);
    EXPECT_EQ(none.time(), 0.f);
  }
  // One warning for each call in the loop; the crossfade further down adds another, so the count
  // has to be taken here.
  EXPECT_EQ(world.log().Count(eng::LogType::Warning), 3u);
  EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, "sound 42 is not in the audio catalogue"));
  EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, "music 42 is not in the audio catalogue"));
  eng::AudioSource a = audio().PlayMusic(kTrackA);
  audio().CrossfadeMusic(42, 1.f, false);  // the music goes on
  EXPECT_EQ(audio().currentMusic()->source, a);
  // The one voice is the music itself, so the failed crossfade added nothing.
  EXPECT_TRUE(audio().Voices().size() == 1u);
}

TEST_F(AudioTest, HandlesPauseAndSetTheirTime) {
  eng::AudioSource hum = audio().PlaySoundLoop(kHum);
  hum.Pause();
  Run(1.f);
  EXPECT_FALSE(hum.isPlaying());
  // A paused handle remains valid although it is not playing, unlike one whose sound has ended.
  EXPECT_TRUE(hum);
  EXPECT_EQ(hum.time(), 0.f);
  hum.UnPause();
  hum.SetPitch(2.f);
  Run(0.5f);
  // Pitch scales the playing speed, so half a second at pitch 2 advances 1 s.
  EXPECT_FLOAT_EQ(hum.time(), 1.f);
  hum.SetTime(5.f);  // a loop wraps
  // 5 s on the 2 s loop are two turns and 1 s.
  EXPECT_FLOAT_EQ(hum.time(), 1.f);
  eng::AudioSource blip = audio().PlaySound(kBlip);
  blip.SetTime(5.f);  // a one-shot clamps
  EXPECT_EQ(blip.time(), 1.f);
  blip.SetTime(-1.f);
  EXPECT_EQ(blip.time(), 0.f);
}

TEST_F(AudioTest, TheCallLogKeepsEveryCallInOrder) {
  auto ship = world.Spawn("Ship");
  audio().PlaySound(kBlip, ship.transform());
  audio().FadeMusic(kTrackA, 6.f);
  audio().CrossfadeMusic(kTrackB, 2.f, false);
  audio().StopAllLoops(false);
  eng::AudioListener::SetPause(true);
  std::vector<std::string> texts;
  for (const auto& c : audio().calls()) texts.push_back(c.Text());
  // A pause made through the static listener is logged in the same list as the manager's own
  // calls, and the SetCatalog call of the fixture leaves no entry.
  EXPECT_EQ(texts,
            (std::vector<std::string>{"PlaySound 0 at Ship", "FadeMusic 0 6", "CrossfadeMusic 1 2 false",
                                      "StopAllLoops false", "SetListenerPause true"}));
}

}  // namespace
