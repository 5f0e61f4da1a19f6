#pragma once
// eng::AudioManager: the audio of one world (a world service). The headless build makes no
// sound: voices keep their clip, time, volumes and placement, and tests read them.
//
//   auto& audio = eng::AudioManager::Current();
//   eng::AudioSource hum = audio.PlaySoundLoop(30, ship->transform());
//   audio.FadeMusic(2, 6.f);
//
// Clips come from the catalogue (AudioCatalog.h), loaded from its content file on first use,
// by kind and number: game code passes its enumeration value. A clip missing from the
// catalogue plays nothing, logs a warning and gives an empty handle.
//
// Time: voices and fades run on the unscaled frame delta (so audio goes on at time scale 0),
// advanced at the clock phase of each frame; a voice started during a frame first advances
// in the next one. Placed voices take their transform's position at the end of each frame
// and keep the last one once the transform is destroyed. While the listener is paused
// (AudioListener::SetPause) every time, fade and position holds.
//
// Loudness: clip volume x handle volume x sound or music volume x listener volume, and for
// music x its fade level.
//
// Music: one current track and at most one outgoing track. PlayMusic switches at once from
// time 0. FadeMusic and CrossfadeMusic fade the current track out (from its present level to
// 0, then it stops) while the new one rises from 0 to full over `seconds`; seconds <= 0
// switch at once. A fade to the track that is current and playing keeps it (and its fade)
// and returns its handle. A fade while another fade runs stops the old outgoing track at once.
// CrossfadeMusic with carryTime starts the new track at the old one's time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioCatalog.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace eng {

class Transform;
class World;

namespace detail {
struct VoicePool;
}

// One call of the audio manager (or of the listener's statics), as made.
struct AudioCall {
  enum class Kind {
    PlaySound,
    PlaySoundLoop,
    StopAllSounds,
    StopAllLoops,
    PlayMusic,
    FadeMusic,
    CrossfadeMusic,
    SetMusicPosition,
    StopMusic,
    SetSoundVolume,
    SetMusicVolume,
    SetListenerVolume,
    SetListenerPause,
  };
  Kind kind = Kind::PlaySound;
  int32_t number = -1;  // the clip's number, -1 for calls without one
  float value = 0.f;    // seconds (fades, music position) or the volume asked for
  bool flag = false;    // StopAllLoops' stop-at-once, CrossfadeMusic's carry, the pause
  Ref<Transform> at;    // the transform a sound was played at
  friend bool operator==(const AudioCall&, const AudioCall&) = default;
  // "CrossfadeMusic 0 2 false", for messages.
  [[nodiscard]] std::string Text() const;
};

class AudioManager {
 public:
  explicit AudioManager(World& world);
  ~AudioManager();
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  [[nodiscard]] static AudioManager& Of(World& world);
  [[nodiscard]] static AudioManager& Current();

  // The catalogue: the content file's on first use unless one was set.
  [[nodiscard]] const AudioCatalog& catalog();
  void SetCatalog(AudioCatalog catalog);

  // --- sounds ---
  // Once; placed at `at` (following it) when given, unplaced otherwise.
  AudioSource PlaySound(int32_t number, Transform* at = nullptr);
  // Loops until its handle stops it or the loops are stopped.
  AudioSource PlaySoundLoop(int32_t number, Transform* at = nullptr);
  // Every sound, loops included (not the music).
  void StopAllSounds();
  // Every looping sound, at once; the flag is recorded.
  void StopAllLoops(bool immediately);

  // --- music ---
  AudioSource PlayMusic(int32_t number);
  AudioSource FadeMusic(int32_t number, float seconds);
  AudioSource CrossfadeMusic(int32_t number, float seconds, bool carryTime);
  // The current track's time, modulo its length.
  void SetMusicPosition(float seconds);
  // The current and the outgoing track.
  void StopMusic();

  // --- volumes, clamped to 0..1 ---
  void SetSoundVolume(float volume);
  void SetMusicVolume(float volume);
  [[nodiscard]] float soundVolume() const;
  [[nodiscard]] float musicVolume() const;
  // The listener (AudioListener's statics).
  void SetListenerVolume(float volume);
  [[nodiscard]] float listenerVolume() const;
  void SetListenerPause(bool paused);
  [[nodiscard]] bool listenerPaused() const;

  // --- test queries ---
  struct VoiceInfo {
    AudioSource source;
    AudioClipKey clip;
    bool loop = false;
    bool paused = false;
    bool placed = false;
    Ref<Transform> follow;  // absent once destroyed
    Vector3 position{};
    float volume = 1.f;  // the handle's
    float pitch = 1.f;
    float time = 0.f;
    float fade = 1.f;  // music only
    float effectiveVolume = 0.f;
  };
  // The voices that play or are paused, music included, in slot order.
  [[nodiscard]] std::vector<VoiceInfo> Voices() const;
  [[nodiscard]] std::optional<VoiceInfo> currentMusic() const;
  [[nodiscard]] std::optional<VoiceInfo> outgoingMusic() const;
  [[nodiscard]] const std::vector<AudioCall>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  AudioSource StartSound(int32_t number, bool loop, Transform* at);
  AudioSource StartMusic(int32_t number, float seconds, bool carryTime, bool keepCurrent);
  const AudioClip* FindClip(AudioKind kind, int32_t number);
  void Record(AudioCall call) { calls_.push_back(std::move(call)); }
  void Advance();
  void FollowTransforms();

  World* world_;
  std::shared_ptr<detail::VoicePool> pool_;
  std::optional<AudioCatalog> catalog_;
  std::vector<AudioCall> calls_;
  int clockHook_ = 0;
  int endOfFrameHook_ = 0;
};

}  // namespace eng
