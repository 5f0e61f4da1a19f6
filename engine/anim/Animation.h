#pragma once
// eng::Animation: plays clips by name on its object (the clip-based animation component). A
// clip has a length and a wrap mode (once: it stops at its end, and the object keeps its last
// pose; loop: it starts over) and may key the object's local position and scale. Advanced at
// phase 8 on scaled time; states (enabled, time, normalised time, speed) are readable and
// writable by name, and Sample() poses the object at the enabled states' times.
//
// Play(name) of the clip already playing keeps it playing from where it is; any other clip
// playing is stopped. Unknown clip names log a warning and change nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/meta/Describer.h"
#include "engine/scene/Behaviour.h"

namespace eng {

enum class WrapMode : int32_t { Default = 0, Once = 1, Loop = 2, ClampForever = 8 };
ENG_ENUM(WrapMode, "WrapMode", Default, Once, Loop, ClampForever)

struct AnimationKey {
  float time = 0.f;  // seconds
  Vector3 value;

  static void DescribeType(meta::Describer<AnimationKey>& d) {
    d.Name("AnimationKey").ENG_FIELD(time).ENG_FIELD(value);
  }
};

struct AnimationClip {
  std::string name;
  float length = 1.f;  // seconds
  WrapMode wrapMode = WrapMode::Once;
  // Keys of the local position and scale, by time; empty: the clip does not move that value.
  std::vector<AnimationKey> positionKeys;
  std::vector<AnimationKey> scaleKeys;

  static void DescribeType(meta::Describer<AnimationClip>& d) {
    d.Name("AnimationClip")
        .ENG_FIELD(name)
        .ENG_FIELD(length)
        .ENG_FIELD(wrapMode)
        .ENG_FIELD(positionKeys)
        .ENG_FIELD(scaleKeys);
  }
};

struct AnimationState {
  std::string name;
  bool enabled = false;
  float weight = 1.f;
  float time = 0.f;  // seconds
  float speed = 1.f;
  float length = 0.f;
  WrapMode wrapMode = WrapMode::Once;

  [[nodiscard]] float normalizedTime() const { return length > 0.f ? time / length : 0.f; }
  void SetNormalizedTime(float t) { time = t * length; }
};

class Animation final : public Behaviour {
 public:
  std::vector<AnimationClip> clips;
  std::string clip;  // the default clip's name
  bool playAutomatically = true;
  ENG_STORED(Animation, Behaviour, clips, clip, playAutomatically)

  // Adds (or replaces) a clip under its name; the first clip added becomes the default one.
  void AddClip(AnimationClip clip);
  [[nodiscard]] int GetClipCount() const { return static_cast<int>(clips.size()); }

  // The state of a clip; null when there is none of that name.
  [[nodiscard]] AnimationState* operator[](std::string_view name);
  [[nodiscard]] AnimationState* GetState(std::string_view name) { return (*this)[name]; }

  // Plays the default clip; false when there is none.
  bool Play();
  bool Play(std::string_view name);
  // Plays `name` on the object's clip animation; false when there is no object or no animation.
  static bool PlayOn(const Ref<SceneObject>& object, std::string_view name);
  // Plays `name` once every clip playing now has ended (at once when none plays).
  bool PlayQueued(std::string_view name);
  // Stops every clip (and drops the queue); a stopped clip rewinds to 0.
  void Stop();
  void Stop(std::string_view name);
  [[nodiscard]] bool IsPlaying(std::string_view name) const;
  [[nodiscard]] bool isPlaying() const;
  // Poses the object at the time of every enabled state (weights ignored: the last wins).
  void Sample();

  // Advances by `deltaTime` seconds; the frame loop calls it at phase 8.
  void Advance(float deltaTime);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  void SyncStates();
  [[nodiscard]] AnimationState* Find(std::string_view name);
  [[nodiscard]] const AnimationClip* FindClip(std::string_view name) const;
  void Pose(const AnimationClip& clip, float time);
  void Warn(const char* what, std::string_view name) const;

  std::vector<AnimationState> states_;
  std::vector<std::string> queue_;
  bool registered_ = false;
};

}  // namespace eng
