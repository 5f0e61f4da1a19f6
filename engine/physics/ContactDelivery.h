#pragma once
// What the 2D and 3D contact dispatch share (engine/physics only): the pair key and the map from
// keys to pair slots, and the delivery of one contact step to the components of an object.
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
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

// A touching (or recently touching) pair of colliders of collider type C, body type B and vector
// type V; side a has the lower instance id. A layer derives its pair from it to add what its
// touching test needs.
template <class C, class B, class V>
struct ContactPair {
  uint64_t key = 0;
  Ref<C> a, b;
  C* rawA = nullptr;
  C* rawB = nullptr;
  // Receivers and far-side data as of the last dispatch (kept for the end of a lost collider).
  Ref<SceneObject> objA, objB, bodyObjA, bodyObjB;
  Ref<B> bodyA, bodyB;
  const SceneObject* rawObjA = nullptr;  // what the handles above were made from
  const SceneObject* rawObjB = nullptr;
  const B* rawBodyA = nullptr;
  const B* rawBodyB = nullptr;
  V point, normal, relativeVelocity;  // normal from a to b; velocity b minus a
  bool live = false;
  bool reported = false;  // a begin went out and no end yet
  bool trigger = false;   // kind of the reported contact
  bool broken = false;    // ends at the next dispatch
  bool fresh = false;     // in the fresh list
};

// The pool of pairs of one layer: slots reused most-recent-first, found by pair key; the lists
// the dispatch works on. Grows only, so a warm world allocates nothing.
template <class Pair>
struct PairPool {
  enum class EventKind : uint8_t { Begin, Stay, End };
  struct Event {
    uint32_t pair;
    EventKind kind;
    bool trigger;  // kind of contact: an end keeps the kind it began as
  };

  std::vector<Pair> pairs;
  std::vector<uint32_t> freeSlots;
  PairMap map;
  std::vector<uint32_t> reported;  // first-touch order
  std::vector<uint32_t> fresh;     // touching since the last dispatch, not reported
  std::vector<uint32_t> keep;
  std::vector<Event> events;

  // The slot of the pair of two colliders, made (untouched, unreported) when new.
  template <class C>
  uint32_t Obtain(C& ca, C& cb) {
    const uint64_t key = PairKey(ca, cb);
    const int64_t found = map.Find(key);
    if (found >= 0) return static_cast<uint32_t>(found);
    uint32_t slot;
    if (!freeSlots.empty()) {
      slot = freeSlots.back();
      freeSlots.pop_back();
    } else {
      slot = static_cast<uint32_t>(pairs.size());
      pairs.emplace_back();
    }
    Pair& p = pairs[slot];
    p = Pair{};
    const bool aFirst = ca.instanceId() < cb.instanceId();
    C& a = aFirst ? ca : cb;
    C& b = aFirst ? cb : ca;
    p.key = key;
    p.a = Ref<C>(&a);
    p.b = Ref<C>(&b);
    p.rawA = &a;
    p.rawB = &b;
    p.live = true;
    map.Insert(key, slot);
    return slot;
  }

  void Release(uint32_t slot) {
    map.Erase(pairs[slot].key);
    pairs[slot] = Pair{};
    freeSlots.push_back(slot);
  }

  void MarkFresh(uint32_t slot) {
    Pair& p = pairs[slot];
    if (p.fresh) return;
    p.fresh = true;
    fresh.push_back(slot);
  }

  // The pairs of the collider end at the next dispatch (and begin again if still touching).
  template <class C>
  void BreakPairs(const C& c) {
    for (uint32_t slot : reported) {
      Pair& p = pairs[slot];
      if (p.rawA == &c || p.rawB == &c) p.broken = true;
    }
  }
};

// --- the dispatch both layers run after each step ---
//
// A `Book` is a PairPool (of a ContactPair kind) with touching(pair): whether the pair touched
// in the last step.

// Brings a pair side's receivers up to date (a collider may be gone: then the last are kept).
template <class Pair, class BodyOf>
void RefreshPair(Pair& p, BodyOf bodyOf) {
  auto side = [&bodyOf](auto* c, const SceneObject*& rawObj, auto& rawBody, Ref<SceneObject>& obj, auto& body,
                        Ref<SceneObject>& bodyObj) {
    SceneObject* o = c->sceneObject();
    if (rawObj != o) {
      rawObj = o;
      obj = Ref<SceneObject>(o);
    }
    auto* b = bodyOf(*c);
    if (rawBody != b) {
      rawBody = b;
      body = std::remove_reference_t<decltype(body)>(b);
      bodyObj = b ? Ref<SceneObject>(b->sceneObject()) : Ref<SceneObject>();
    }
  };
  if (p.a) side(p.rawA, p.rawObjA, p.rawBodyA, p.objA, p.bodyA, p.bodyObjA);
  if (p.b) side(p.rawB, p.rawObjB, p.rawBodyB, p.objB, p.bodyB, p.bodyObjB);
}

// Diffs the touching pairs against the reported ones into `events`: ends (broken, lost or no
// longer touching; a broken pair still touching begins anew), stays, then begins in first-touch
// order.
template <class Book, class BodyOf>
void DiffContacts(Book& m, BodyOf bodyOf) {
  using Kind = typename Book::EventKind;
  m.events.clear();
  m.keep.clear();
  for (uint32_t slot : m.reported) {
    auto& p = m.pairs[slot];
    RefreshPair(p, bodyOf);
    const bool alive = p.a && p.b;
    if (p.broken || !alive || !m.touching(p)) {
      m.events.push_back({slot, Kind::End, p.trigger});
      p.reported = false;
      if (alive && m.touching(p)) m.MarkFresh(slot);  // begins again as a new pair
    } else {
      m.events.push_back({slot, Kind::Stay, p.trigger});
      m.keep.push_back(slot);
    }
    p.broken = false;
  }
  std::swap(m.reported, m.keep);
  for (uint32_t slot : m.fresh) {
    auto& p = m.pairs[slot];
    p.fresh = false;
    if (p.reported) continue;
    if (p.a && p.b && m.touching(p)) {
      RefreshPair(p, bodyOf);
      p.reported = true;
      p.trigger = p.rawA->isTrigger() || p.rawB->isTrigger();
      m.events.push_back({slot, Kind::Begin, p.trigger});
      m.reported.push_back(slot);
    } else {
      m.Release(slot);  // touched and let go within one step
    }
  }
  m.fresh.clear();
}

// Delivers `events` to both sides of each pair: the collider's object and, when it differs, its
// body's object. `Steps` names the layer's payloads and steps:
//   using Overlap, Hit; static constexpr Step kHit[3], kOverlap[3];
//   static void Call(Component*, int kind, const Overlap&), Call(Component*, int kind, const Hit&);
//   static void FillHit(Hit&, const Pair&, bool onA).
// Then releases the pairs that are done. The pair pool does not change while steps run: new
// pairs only appear in a step.
template <class Steps, class Book>
void DeliverContacts(Book& m) {
  for (size_t e = 0; e < m.events.size(); ++e) {
    const auto ev = m.events[e];
    const auto& p = m.pairs[ev.pair];
    const int k = static_cast<int>(ev.kind);
    for (int side = 0; side < 2; ++side) {
      const bool onA = side == 0;
      const Ref<SceneObject>& obj = onA ? p.objA : p.objB;
      const Ref<SceneObject>& bodyObj = onA ? p.bodyObjA : p.bodyObjB;
      const Step step = ev.trigger ? Steps::kOverlap[k] : Steps::kHit[k];
      // Most contacts have no listener: build nothing for them.
      if (!Wants(obj, step) && !Wants(bodyObj, step)) continue;
      typename Steps::Hit payload;
      payload.collider = onA ? p.b : p.a;
      payload.otherCollider = onA ? p.a : p.b;
      payload.rigidbody = onA ? p.bodyB : p.bodyA;
      payload.otherRigidbody = onA ? p.bodyA : p.bodyB;
      payload.sceneObject = onA ? p.objB : p.objA;
      if (ev.trigger) {
        const typename Steps::Overlap& overlap = payload;
        auto call = [k](Component* c, const typename Steps::Overlap& o) { Steps::Call(c, k, o); };
        DeliverTo(obj, step, overlap, call);
        if (bodyObj != obj) DeliverTo(bodyObj, step, overlap, call);
      } else {
        Steps::FillHit(payload, p, onA);
        auto call = [k](Component* c, const typename Steps::Hit& h) { Steps::Call(c, k, h); };
        DeliverTo(obj, step, payload, call);
        if (bodyObj != obj) DeliverTo(bodyObj, step, payload, call);
      }
    }
  }
  // Pairs neither reported nor touching are done.
  for (size_t e = 0; e < m.events.size(); ++e) {
    const uint32_t slot = m.events[e].pair;
    auto& p = m.pairs[slot];
    if (p.live && !p.reported && !p.fresh && (!(p.a && p.b) || !m.touching(p))) m.Release(slot);
  }
}

}  // namespace eng::detail
