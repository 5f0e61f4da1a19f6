#pragma once
// What the 2D and 3D contact dispatch share (engine/physics only): the pair key and the map from
// keys to pair slots, and the delivery of one contact step to the components of an object.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng::detail {

// One key per unordered pair of colliders (by instance id).
template <class C>
[[nodiscard]] uint64_t PairKey(const C& a, const C& b) {
  const auto ia = static_cast<uint64_t>(static_cast<uint32_t>(a.instanceId()));
  const auto ib = static_cast<uint64_t>(static_cast<uint32_t>(b.instanceId()));
  return ia < ib ? (ia << 32) | ib : (ib << 32) | ia;
}

// Runs a contact step; an exception is logged against the component and the dispatch goes on.
template <class F>
void Guarded(Component* c, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception(e, c);
  } catch (...) {
    Log::Write(LogType::Exception, "System.Exception: unknown exception", c);
  }
}

// Whether any component of the object takes the step (most contacts have no listener).
[[nodiscard]] inline bool Wants(const Ref<SceneObject>& object, Step step) {
  const SceneObject* o = object.get();
  if (!o || (o->stepsOverridden() & StepBit(step)) == 0) return false;
  bool wants = false;
  o->ForEachComponent([&](const Component* c) { wants = wants || c->Overrides(step); });
  return wants;
}

// The step to every live component of the object that overrides it, disabled ones included.
template <class Payload, class Call>
void DeliverTo(const Ref<SceneObject>& object, Step step, const Payload& payload, Call call) {
  SceneObject* o = object.get();
  if (!o) return;
  o->ForEachComponent([&](Component* c) {
    if (c->IsAlive() && c->Overrides(step)) Guarded(c, [&] { call(c, payload); });
  });
}

// The other object's tag ("" once it is gone) and transform, for the contact payloads.
[[nodiscard]] inline const std::string& TagOf(const Ref<SceneObject>& object) {
  static const std::string none;
  return object ? object->tag() : none;
}
[[nodiscard]] inline Transform* TransformOf(const Ref<SceneObject>& object) {
  return object ? object->transform() : nullptr;
}

// Open-addressing map from a pair key to its slot; grows only, so a warm world allocates nothing.
class PairMap {
 public:
  static constexpr uint64_t kEmpty = 0;
  static constexpr uint64_t kGone = ~uint64_t{0};

  [[nodiscard]] int64_t Find(uint64_t key) const {
    if (keys_.empty()) return -1;
    const size_t mask = keys_.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      if (keys_[i] == key) return values_[i];
      if (keys_[i] == kEmpty) return -1;
    }
  }
  void Insert(uint64_t key, uint32_t value) {
    if ((used_ + 1) * 2 > keys_.size()) Grow();
    const size_t mask = keys_.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      if (keys_[i] == kEmpty || keys_[i] == kGone) {
        if (keys_[i] == kEmpty) ++used_;
        keys_[i] = key;
        values_[i] = value;
        return;
      }
    }
  }
  void Erase(uint64_t key) {
    if (keys_.empty()) return;
    const size_t mask = keys_.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      if (keys_[i] == key) {
        keys_[i] = kGone;
        return;
      }
      if (keys_[i] == kEmpty) return;
    }
  }

 private:
  static size_t Hash(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return static_cast<size_t>(k);
  }
  void Grow() {
    std::vector<uint64_t> keys = std::move(keys_);
    std::vector<uint32_t> values = std::move(values_);
    size_t live = 0;
    for (uint64_t k : keys) live += (k != kEmpty && k != kGone) ? 1 : 0;
    size_t size = 64;
    while (size < (live + 1) * 4) size *= 2;
    keys_.assign(size, kEmpty);
    values_.assign(size, 0);
    used_ = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != kEmpty && keys[i] != kGone) Insert(keys[i], values[i]);
    }
  }

  std::vector<uint64_t> keys_;
  std::vector<uint32_t> values_;
  size_t used_ = 0;
};

}  // namespace eng::detail
