/*
 * Plays sounds and music as voices in a shared pool and moves them on with two world hooks. A play
 * call records itself, looks the clip up in the catalogue, copies the clip's settings into a voice
 * and returns a source made of slot and generation. Music has two places in the pool, current and
 * outgoing, which lets one track fade out under the next. At the Clocks phase the voices' times
 * and fades advance, and at the end of the frame placed voices take the position of what they
 * follow. Volumes and the listener's pause live in the pool too.
 */
#include "engine/audio/AudioManager.h"

#include <algorithm>

#include "engine/audio/detail/VoicePool.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/text/NumberText.h"

namespace eng {

namespace {

using detail::Voice;
using detail::VoicePool;

const char* KindName(AudioCall::Kind kind) {
  switch (kind) {
    case AudioCall::Kind::PlaySound:
      return "PlaySound";
    case AudioCall::Kind::PlaySoundLoop:
      return "PlaySoundLoop";
    case AudioCall::Kind::StopAllSounds:
      return "StopAllSounds";
    case AudioCall::Kind::StopAllLoops:
      return "StopAllLoops";
    case AudioCall::Kind::PlayMusic:
      return "PlayMusic";
    case AudioCall::Kind::FadeMusic:
      return "FadeMusic";
    case AudioCall::Kind::CrossfadeMusic:
      return "CrossfadeMusic";
    case AudioCall::Kind::SetMusicPosition:
      return "SetMusicPosition";
    case AudioCall::Kind::StopMusic:
      return "StopMusic";
    case AudioCall::Kind::SetSoundVolume:
      return "SetSoundVolume";
    case AudioCall::Kind::SetMusicVolume:
      return "SetMusicVolume";
    case AudioCall::Kind::SetListenerVolume:
      return "SetListenerVolume";
    case AudioCall::Kind::SetListenerPause:
      return "SetListenerPause";
  }
  return "?";
}

// Copies the voice's values, so the result is a snapshot that does not follow later changes. The
// effective volume is worked out by the pool at the time of the call.
AudioManager::VoiceInfo Describe(const std::shared_ptr<VoicePool>& pool, const Voice& v, AudioSource source) {
  AudioManager::VoiceInfo info;
  info.source = source;
  info.clip = v.clip;
  info.loop = v.loop;
  info.paused = v.state == Voice::State::Paused;
  info.placed = v.placed;
  info.follow = v.follow;
  info.position = v.position;
  info.volume = v.volume;
  info.pitch = v.pitch;
  info.time = v.time;
  info.fade = v.fade;
  info.effectiveVolume = pool->EffectiveVolume(v);
  return info;
}

// A number of -1 marks a call that names no clip; Text() leaves negative numbers out.
AudioCall Entry(AudioCall::Kind kind, int32_t number = -1, float value = 0.f, bool flag = false,
                Transform* at = nullptr) {
  return AudioCall{kind, number, value, flag, Ref<Transform>(at)};
}

}  // namespace

// Builds the name, then the number, then the values that matter for this kind, then the transform.
// PlaySound with number 5 on an object named "Door" gives "PlaySound 5 at Door".
std::string AudioCall::Text() const {
  std::string text = KindName(kind);
  if (number >= 0) text += " " + std::to_string(number);
  switch (kind) {
    case Kind::FadeMusic:
    case Kind::SetMusicPosition:
    case Kind::SetSoundVolume:
    case Kind::SetMusicVolume:
    case Kind::SetListenerVolume:
      text += " " + text::FloatToString(value);
      break;
    case Kind::CrossfadeMusic:
      text += " " + text::FloatToString(value) + (flag ? " true" : " false");
      break;
    case Kind::StopAllLoops:
    case Kind::SetListenerPause:
      text += flag ? " true" : " false";
      break;
    default:
      break;
  }
  if (at) text += " at " + at->name();
  return text;
}

// Both hooks capture `this`, so the manager must stay at its address while they are registered.
// The destructor removes them, which needs the world to be still alive then.
AudioManager::AudioManager(World& world) : world_(&world), pool_(std::make_shared<VoicePool>()) {
  clockHook_ = world.AddHook(Phase::Clocks, [this] { Advance(); });
  endOfFrameHook_ = world.AddHook(Phase::EndOfFrame, [this] { FollowTransforms(); });
}

AudioManager::~AudioManager() {
  world_->RemoveHook(clockHook_);
  world_->RemoveHook(endOfFrameHook_);
}

AudioManager& AudioManager::Of(World& world) { return world.Service<AudioManager>(); }

AudioManager& AudioManager::Current() { return World::Require().Service<AudioManager>(); }

// Loads on first use. A missing resource stores an empty catalogue, so neither the load nor this
// warning is repeated on later calls.
const AudioCatalog& AudioManager::catalog() {
  if (!catalog_) {
    auto text = world_->platform().resources().LoadText(AudioCatalog::kResourcePath);
    if (text) {
      catalog_ = AudioCatalog::Parse(*text, AudioCatalog::kResourcePath);
    } else {
      Log::Warning("Audio: no audio catalogue at '" + std::string(AudioCatalog::kResourcePath) +
                   "'; no clip will play.");
      catalog_.emplace();
    }
  }
  return *catalog_;
}

// Clip pointers from the old catalogue end here. Voices already started keep their own copies of
// length, volume and flags.
void AudioManager::SetCatalog(AudioCatalog catalog) { catalog_ = std::move(catalog); }

const AudioClip* AudioManager::FindClip(AudioKind kind, int32_t number) {
  const AudioClip* clip = catalog().Find({kind, number});
  if (!clip)
    Log::Warning(std::string("Audio: ") + (kind == AudioKind::Sound ? "sound " : "music ") +
                 std::to_string(number) + " is not in the audio catalogue; nothing plays.");
  return clip;
}

// --- sounds ---

AudioSource AudioManager::StartSound(int32_t number, bool loop, Transform* at) {
  const AudioClip* clip = FindClip(AudioKind::Sound, number);
  if (!clip) return {};
  // Taking a slot may move the voices, so the reference is fetched only afterwards.
  const int32_t slot = pool_->Take();
  Voice& v = pool_->voices[static_cast<size_t>(slot)];
  v.state = Voice::State::Playing;
  v.clip = clip->key;
  v.length = clip->length;
  v.clipVolume = clip->volume;
  v.spatial = clip->spatial;
  v.loop = loop;
  // The position is set now because FollowTransforms runs only at the end of the frame; until then
  // the voice would have no proper place.
  if (at) {
    v.placed = true;
    v.follow = at;
    v.position = at->position();
  }
  return AudioSource(pool_, slot, v.generation);
}

AudioSource AudioManager::PlaySound(int32_t number, Transform* at) {
  // Recorded before the lookup, so a request for an unknown clip is in the record as well.
  Record(Entry(AudioCall::Kind::PlaySound, number, 0.f, false, at));
  return StartSound(number, false, at);
}

AudioSource AudioManager::PlaySoundLoop(int32_t number, Transform* at) {
  Record(Entry(AudioCall::Kind::PlaySoundLoop, number, 0.f, false, at));
  return StartSound(number, true, at);
}

void AudioManager::StopAllSounds() {
  Record(Entry(AudioCall::Kind::StopAllSounds));
  for (size_t i = 0; i < pool_->voices.size(); ++i) {
    const Voice& v = pool_->voices[i];
    // Loops are not exempt: every live voice that is not music ends.
    if (v.live() && !v.music()) pool_->End(static_cast<int32_t>(i));
  }
}

void AudioManager::StopAllLoops(bool immediately) {
  Record(Entry(AudioCall::Kind::StopAllLoops, -1, 0.f, immediately));
  for (size_t i = 0; i < pool_->voices.size(); ++i) {
    const Voice& v = pool_->voices[i];
    if (v.live() && !v.music() && v.loop) pool_->End(static_cast<int32_t>(i));
  }
}

// --- music ---

AudioSource AudioManager::StartMusic(int32_t number, float seconds, bool carryTime, bool keepCurrent) {
  // An unknown track returns before anything is touched, so the music already playing goes on.
  const AudioClip* clip = FindClip(AudioKind::Music, number);
  if (!clip) return {};
  VoicePool& pool = *pool_;
  Voice* current = pool.LiveMusic(pool.current);
  // Asking for the track that is already playing returns its source without a restart. A paused
  // one does not count, nor does a track that is on its way out.
  if (keepCurrent && current && current->state == Voice::State::Playing && current->clip == clip->key)
    return AudioSource(pool_, pool.current.slot, pool.current.generation);
  // Read now, because the current voice may be ended or moved further down.
  const float carried = current ? current->time : 0.f;
  // There is room for one outgoing track. If A is fading out under B when C starts with a fade, A
  // is cut here, B becomes the outgoing one and C the current one.
  if (pool.LiveMusic(pool.outgoing)) pool.End(pool.outgoing.slot);
  const bool fade = seconds > 0.f;
  if (current) {
    if (fade) {
      // The fade-out starts from the level reached so far. A track that had only faded in to 0.4
      // goes from 0.4 to 0, with no jump up to 1 first.
      current->fadeFrom = current->fade;
      current->fadeTo = 0.f;
      current->fadeSeconds = seconds;
      current->fadeElapsed = 0.f;
      pool.outgoing = pool.current;
      pool.current = {};
    } else {
      pool.End(pool.current.slot);
    }
  }
  const int32_t slot = pool.Take();  // may move the voices: `current` is not used after this
  Voice& v = pool.voices[static_cast<size_t>(slot)];
  v.state = Voice::State::Playing;
  v.clip = clip->key;
  v.length = clip->length;
  v.clipVolume = clip->volume;
  v.spatial = clip->spatial;
  v.loop = clip->loop;
  // A looping track wraps the carried time into its length. One that does not loop is capped: 70
  // seconds carried into a 60 second track starts at 60, its very end.
  if (carryTime) v.time = v.loop ? detail::WrapSeconds(carried, v.length) : std::min(carried, v.length);
  if (fade) {
    v.fade = 0.f;
    v.fadeFrom = 0.f;
    v.fadeTo = 1.f;
    v.fadeSeconds = seconds;
  }
  // The generation is kept beside the slot so that a slot reused by a later voice can be told from
  // this track.
  pool.current = {slot, v.generation};
  return AudioSource(pool_, slot, v.generation);
}

AudioSource AudioManager::PlayMusic(int32_t number) {
  Record(Entry(AudioCall::Kind::PlayMusic, number));
  // Cuts without a fade, and restarts the track even if it is the current one.
  return StartMusic(number, 0.f, false, false);
}

AudioSource AudioManager::FadeMusic(int32_t number, float seconds) {
  Record(Entry(AudioCall::Kind::FadeMusic, number, seconds));
  return StartMusic(number, seconds, false, true);
}

AudioSource AudioManager::CrossfadeMusic(int32_t number, float seconds, bool carryTime) {
  Record(Entry(AudioCall::Kind::CrossfadeMusic, number, seconds, carryTime));
  // With 0 seconds this becomes a hard cut, yet the time is still carried over when asked for.
  return StartMusic(number, seconds, carryTime, true);
}

void AudioManager::SetMusicPosition(float seconds) {
  Record(Entry(AudioCall::Kind::SetMusicPosition, -1, seconds));
  // Does nothing without a live current track; an outgoing one keeps its time.
  if (Voice* v = pool_->LiveMusic(pool_->current)) v->time = detail::WrapSeconds(seconds, v->length);
}

void AudioManager::StopMusic() {
  Record(Entry(AudioCall::Kind::StopMusic));
  // Both places are cleared, so a track still fading out stops too.
  if (pool_->LiveMusic(pool_->outgoing)) pool_->End(pool_->outgoing.slot);
  if (pool_->LiveMusic(pool_->current)) pool_->End(pool_->current.slot);
}

// --- volumes ---

void AudioManager::SetSoundVolume(float volume) {
  Record(Entry(AudioCall::Kind::SetSoundVolume, -1, volume));
  // The record above holds the value as given, while the pool holds the clamped one.
  pool_->soundVolume = detail::Clamp01(volume);
}

void AudioManager::SetMusicVolume(float volume) {
  Record(Entry(AudioCall::Kind::SetMusicVolume, -1, volume));
  pool_->musicVolume = detail::Clamp01(volume);
}

float AudioManager::soundVolume() const { return pool_->soundVolume; }
float AudioManager::musicVolume() const { return pool_->musicVolume; }

void AudioManager::SetListenerVolume(float volume) {
  Record(Entry(AudioCall::Kind::SetListenerVolume, -1, volume));
  pool_->listenerVolume = detail::Clamp01(volume);
}

float AudioManager::listenerVolume() const { return pool_->listenerVolume; }

void AudioManager::SetListenerPause(bool paused) {
  Record(Entry(AudioCall::Kind::SetListenerPause, -1, 0.f, paused));
  pool_->listenerPaused = paused;
}

bool AudioManager::listenerPaused() const { return pool_->listenerPaused; }

// --- frame work ---

void AudioManager::Advance() {
  VoicePool& pool = *pool_;
  // Returning here, before any time is added, is what holds positions and fades still while the
  // listener is paused.
  if (pool.listenerPaused) return;
  // Unscaled time keeps sounds and fades running at their normal rate when the game's time scale
  // changes.
  const float dt = world_->clocks().unscaledDeltaTime;
  for (size_t i = 0; i < pool.voices.size(); ++i) {
    Voice& v = pool.voices[i];
    // Written as a negation so that a NaN pitch is skipped along with zero and negative ones.
    if (v.state != Voice::State::Playing || !(v.pitch > 0.f)) continue;
    v.time += dt * v.pitch;
    // With length 2, time 1.9 and a step of 0.2 at pitch 1, the time becomes 2.1: a loop wraps
    // round, while a one-shot is set to 2 and ended.
    if (v.time < v.length) continue;
    if (v.loop) {
      v.time = detail::WrapSeconds(v.time, v.length);
    } else {
      v.time = v.length;
      pool.End(static_cast<int32_t>(i));
    }
  }
  // Runs after the times, so a track that has just ended is no longer live and is passed over.
  // Pitch does not affect the fade, which moves by plain dt.
  for (VoicePool::MusicSlot* slot : {&pool.current, &pool.outgoing}) {
    Voice* v = pool.LiveMusic(*slot);
    if (!v || !(v->fadeSeconds > 0.f)) continue;
    v->fadeElapsed += dt;
    const float t = v->fadeElapsed / v->fadeSeconds;
    // Landing exactly on the target avoids an overshoot on a long frame. Setting fadeSeconds to 0
    // marks the fade as finished, and the outgoing track, now silent, gives up its voice.
    if (t >= 1.f) {
      v->fade = v->fadeTo;
      v->fadeSeconds = 0.f;
      if (slot == &pool.outgoing) pool.End(slot->slot);
    } else {
      // Fading from 0.4 to 0 over 2 seconds, after 0.5 seconds t is 0.25 and the level is 0.3.
      v->fade = v->fadeFrom + (v->fadeTo - v->fadeFrom) * t;
    }
  }
}

void AudioManager::FollowTransforms() {
  if (pool_->listenerPaused) return;
  for (Voice& v : pool_->voices) {
    // A voice with nothing to follow keeps its last position.
    if (v.live() && v.follow) v.position = v.follow->position();
  }
}

// --- test queries ---

std::vector<AudioManager::VoiceInfo> AudioManager::Voices() const {
  // Listed in slot order, which need not be the order in which the voices were started.
  std::vector<VoiceInfo> out;
  for (size_t i = 0; i < pool_->voices.size(); ++i) {
    const Voice& v = pool_->voices[i];
    if (v.live())
      out.push_back(Describe(pool_, v, AudioSource(pool_, static_cast<int32_t>(i), v.generation)));
  }
  return out;
}

// Empty when the current place holds no live track, for example after StopMusic or once a track
// that does not loop has run out.
std::optional<AudioManager::VoiceInfo> AudioManager::currentMusic() const {
  const Voice* v = pool_->LiveMusic(pool_->current);
  if (!v) return std::nullopt;
  return Describe(pool_, *v, AudioSource(pool_, pool_->current.slot, pool_->current.generation));
}

// Holds a value only between the start of a fade to another track and the end of that fade, or
// until the track stops earlier.
std::optional<AudioManager::VoiceInfo> AudioManager::outgoingMusic() const {
  const Voice* v = pool_->LiveMusic(pool_->outgoing);
  if (!v) return std::nullopt;
  return Describe(pool_, *v, AudioSource(pool_, pool_->outgoing.slot, pool_->outgoing.generation));
}

}  // namespace eng
