/*
 * Plays keyed clips on one object by keeping a run state for each clip, matched by name. Looking
 * up a state first brings the states in line with the public clip list. The frame step moves
 * enabled states on, writes their keys to the transform and starts the next queued clip once
 * nothing plays. The component is on the world's animation list only between activation and
 * deactivation.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

bool Ends(WrapMode mode) { return mode == WrapMode::Once || mode == WrapMode::Default; }

// Linear between the keys around `time`; the first or last key outside them.
Vector3 KeyAt(const std::vector<AnimationKey>& keys, float time) {
  // Needs at least one key, in time order; Pose leaves out empty lists before calling.
  if (time <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const AnimationKey& b = keys[i];
    if (time > b.time) continue;
    const AnimationKey& a = keys[i - 1];
    const float span = b.time - a.time;
    // With keys at 1 s and 3 s, time 2.5 gives t = 1.5 / 2 = 0.75.
    const float t = span > 0.f ? (time - a.time) / span : 1.f;
    return Vector3::Lerp(a.value, b.value, t);
  }
  return keys.back().value;
}

}  // namespace

void Animation::AddClip(AnimationClip added) {
  if (clip.empty()) clip = added.name;
  for (AnimationClip& c : clips) {
    if (c.name == added.name) {
      c = std::move(added);
      // A replaced clip keeps its state: time, speed and wrap mode stay as they were, and only the
      // length is refreshed.
      SyncStates();
      return;
    }
  }
  clips.push_back(std::move(added));
  SyncStates();
}

// The clip list is public, so it can change without AddClip; this matches the states to it by name
// and order. A rebuild replaces the vector, so state pointers handed out earlier are no longer
// valid.
void Animation::SyncStates() {
  bool same = states_.size() == clips.size();
  for (size_t i = 0; same && i < clips.size(); ++i) same = states_[i].name == clips[i].name;
  if (same) {
    for (size_t i = 0; i < clips.size(); ++i) states_[i].length = clips[i].length;
    return;
  }
  std::vector<AnimationState> fresh;
  fresh.reserve(clips.size());
  for (const AnimationClip& c : clips) {
    auto old = std::find_if(states_.begin(), states_.end(),
                            [&](const AnimationState& s) { return s.name == c.name; });
    AnimationState s = old != states_.end() ? *old : AnimationState{};
    s.name = c.name;
    s.length = c.length;
    // Only a new state takes the clip's wrap mode, so a mode that a caller wrote on a state
    // survives the rebuild.
    if (old == states_.end()) s.wrapMode = c.wrapMode;
    fresh.push_back(std::move(s));
  }
  states_ = std::move(fresh);
}

AnimationState* Animation::Find(std::string_view name) {
  SyncStates();
  for (AnimationState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimationClip* Animation::FindClip(std::string_view name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void Animation::Warn(const char* what, std::string_view name) const {
  Log::Warning(std::string("Animation.") + what + ": the clip \"" + std::string(name) +
                   "\" could not be found on \"" + this->name() + "\".",
               this);
}

AnimationState* Animation::operator[](std::string_view name) { return Find(name); }

bool Animation::Play() {
  if (clip.empty() || FindClip(clip) == nullptr) {
    Log::Warning("Animation.Play: \"" + name() + "\" has no default clip.", this);
    return false;
  }
  return Play(std::string(clip));
}

bool Animation::Play(std::string_view clipName) {
  AnimationState* target = Find(clipName);
  if (target == nullptr) {
    Warn("Play", clipName);
    return false;
  }
  queue_.clear();
  for (AnimationState& s : states_) {
    if (&s == target || !s.enabled) continue;
    s.enabled = false;
    s.time = 0.f;
  }
  if (!target->enabled) {
    target->enabled = true;
    target->time = 0.f;
  }
  return true;
}

bool Animation::PlayOn(const Ref<SceneObject>& object, std::string_view name) {
  if (!object) return false;
  const Ref<Animation> animation = object->GetComponent<Animation>();
  return animation && animation->Play(name);
}

bool Animation::PlayQueued(std::string_view clipName) {
  // The name is checked now because the queue holds bare names that Advance plays later.
  if (Find(clipName) == nullptr) {
    Warn("PlayQueued", clipName);
    return false;
  }
  if (!isPlaying()) return Play(clipName);
  queue_.emplace_back(clipName);
  return true;
}

void Animation::Stop() {
  queue_.clear();
  SyncStates();
  for (AnimationState& s : states_) {
    s.enabled = false;
    s.time = 0.f;
  }
}

void Animation::Stop(std::string_view clipName) {
  if (AnimationState* s = Find(clipName)) {
    s->enabled = false;
    s->time = 0.f;
  } else {
    Warn("Stop", clipName);
  }
}

bool Animation::IsPlaying(std::string_view clipName) const {
  for (const AnimationState& s : states_)
    if (s.name == clipName && s.enabled) return true;
  // A clip still waiting in the queue counts as playing.
  for (const std::string& q : queue_)
    if (q == clipName) return true;
  return false;
}

bool Animation::isPlaying() const {
  if (!queue_.empty()) return true;
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

void Animation::Pose(const AnimationClip& c, float time) {
  Transform* t = transform();
  if (t == nullptr) return;
  if (!c.positionKeys.empty()) t->SetLocalPosition(KeyAt(c.positionKeys, time));
  if (!c.scaleKeys.empty()) t->SetLocalScale(KeyAt(c.scaleKeys, time));
}

void Animation::Sample() {
  SyncStates();
  for (const AnimationState& s : states_) {
    if (!s.enabled) continue;
    if (const AnimationClip* c = FindClip(s.name)) Pose(*c, s.time);
  }
}

void Animation::Advance(float deltaTime) {
  SyncStates();
  bool any = false;
  for (AnimationState& s : states_) {
    if (!s.enabled) continue;
    const AnimationClip* c = FindClip(s.name);
    s.time += deltaTime * s.speed;
    if (Ends(s.wrapMode) && s.time >= s.length) {
      // The object keeps the clip's last pose; the state stops and rewinds.
      if (c) Pose(*c, s.length);
      s.enabled = false;
      s.time = 0.f;
      continue;
    }
    if (s.wrapMode == WrapMode::Loop && s.length > 0.f) {
      // Keeps the time inside the clip: 2.5 s in a 1 s clip goes on at 0.5, and running backwards,
      // -0.25 becomes 0.75.
      s.time = std::fmod(s.time, s.length);
      if (s.time < 0.f) s.time += s.length;
    } else if (s.wrapMode == WrapMode::ClampForever) {
      s.time = std::min(s.time, s.length);
    }
    if (c) Pose(*c, s.time);
    any = true;
  }
  // A Loop or ClampForever state counts as playing for as long as it is enabled, so queued clips
  // wait until it is stopped by name.
  if (!any && !queue_.empty()) {
    std::string next = std::move(queue_.front());
    queue_.erase(queue_.begin());
    // Play clears the queue, so the remaining names are moved out first and put back after it.
    // With a, b and c queued, a starts at 0 and b and c keep waiting.
    std::vector<std::string> rest = std::move(queue_);
    Play(next);
    queue_ = std::move(rest);
  }
}

void Animation::OnActivated() {
  if (!registered_) {
    world().Service<AnimationSystem>().Add(this);
    registered_ = true;
  }
  // Testing the default clip first spares objects without one the warning Play would log.
  // Deactivation leaves the states alone, so a default clip that was still enabled goes on from
  // its old time.
  if (playAutomatically && !clip.empty() && FindClip(clip) != nullptr) Play();
}

void Animation::OnDeactivated() {
  if (!registered_) return;
  registered_ = false;
  if (auto* system = world().FindService<AnimationSystem>()) system->Remove(this);
}

}  // namespace eng
