#include "engine/physics/PhysicsScene3D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactDelivery.h"
#include "engine/physics/Contacts3D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

using detail::DeliverTo;
using detail::PairKey;
using detail::Wants;

Vector3 CentreOf(const detail::Shape3D& s) { return (s.a + s.b) * 0.5f; }

// Velocity of the body's material at a world point (zero without a body).
Vector3 PointVelocity(const Rigidbody* body, Vector3 point) {
  if (!body) return Vector3::zero;
  const Vector3 w = body->angularVelocity() * Mathf::Deg2Rad;
  return body->velocity() + Vector3::Cross(w, point - body->position());
}

}  // namespace

struct PhysicsScene3D::Impl {
  // A touching (or recently touching) pair of colliders; side a has the lower instance id.
  struct Pair {
    uint64_t key = 0;
    Ref<Collider> a, b;
    Collider* rawA = nullptr;
    Collider* rawB = nullptr;
    // Receivers and far-side data as of the last dispatch (kept for the end of a lost collider).
    Ref<SceneObject> objA, objB, bodyObjA, bodyObjB;
    Ref<Rigidbody> bodyA, bodyB;
    const SceneObject* rawObjA = nullptr;
    const SceneObject* rawObjB = nullptr;
    const Rigidbody* rawBodyA = nullptr;
    const Rigidbody* rawBodyB = nullptr;
    Vector3 point, normal, relativeVelocity;  // normal from a to b; velocity b minus a
    uint32_t touchPass = 0;                   // the pair pass that last saw it touching
    bool live = false;
    bool reported = false;  // a begin went out and no end yet
    bool trigger = false;   // kind of the reported contact
    bool broken = false;    // ends at the next dispatch
    bool fresh = false;     // in the fresh list
  };
  enum class EventKind : uint8_t { Begin, Stay, End };
  struct Event {
    uint32_t pair;
    EventKind kind;
    bool trigger;  // an end keeps the kind it began as
  };
  struct Entry {
    float minX, maxX;
    uint64_t order;
    Collider* collider;
  };

  std::vector<Pair> pairs;
  std::vector<uint32_t> freeSlots;
  detail::PairMap map;
  std::vector<uint32_t> reported;  // first-touch order
  std::vector<uint32_t> fresh;     // touching since the last dispatch, not reported
  std::vector<uint32_t> keep;
  std::vector<Event> events;
  std::vector<Entry> sweep;
  uint32_t passSerial = 1;

  [[nodiscard]] bool touching(const Pair& p) const { return p.touchPass == passSerial; }

  uint32_t Obtain(Collider& a, Collider& b) {
    const uint64_t key = PairKey(a, b);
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
    p.key = key;
    p.a = Ref<Collider>(&a);
    p.b = Ref<Collider>(&b);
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
};

// ---------------------------------------------------------------- life

PhysicsScene3D::PhysicsScene3D(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
  hooks_[0] = world.AddHook(
      Phase::PhysicsSimulation, [this] { Step(); }, kHookOrder);
  hooks_[1] = world.AddHook(
      Phase::PhysicsContacts, [this] { Dispatch(); }, kHookOrder);
}

PhysicsScene3D::~PhysicsScene3D() {
  world_.RemoveHook(hooks_[0]);
  world_.RemoveHook(hooks_[1]);
  // The components outlive the scene when the world tears down: forget it quietly.
  for (Rigidbody* rb : bodies_) rb->scene_ = nullptr;
  for (Collider* c : colliders_) {
    c->scene_ = nullptr;
    c->body_ = nullptr;
    c->inScene_ = false;
    c->shapeValid_ = false;
  }
}

PhysicsScene3D& PhysicsScene3D::Current() { return World::Require().Service<PhysicsScene3D>(); }

// ---------------------------------------------------------------- membership

void PhysicsScene3D::AddBody(Rigidbody& rb) {
  if (rb.scene_) return;
  rb.scene_ = this;
  bodies_.push_back(&rb);
  bodiesMoved_ = true;
  // Colliders below that now belong to this body know it at once.
  for (Collider* c : colliders_) c->body_ = ResolveBody(*c);
}

void PhysicsScene3D::RemoveBody(Rigidbody& rb) {
  if (rb.scene_ != this) return;
  rb.scene_ = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
  for (Collider* c : colliders_) {
    if (c->body_ != &rb) continue;
    BreakPairs(*c);
    c->body_ = ResolveBody(*c);
  }
  bodiesMoved_ = true;
}

void PhysicsScene3D::AddCollider(Collider& c) {
  if (c.inScene_) return;
  c.scene_ = this;
  c.inScene_ = true;
  c.listIndex_ = colliders_.size();
  colliders_.push_back(&c);
  c.body_ = ResolveBody(c);
  ColliderChanged(c);
}

void PhysicsScene3D::RemoveCollider(Collider& c) {
  if (!c.inScene_) return;
  BreakPairs(c);
  const size_t at = c.listIndex_;
  colliders_[at] = colliders_.back();
  colliders_[at]->listIndex_ = at;
  colliders_.pop_back();
  c.inScene_ = false;
  c.shapeValid_ = false;
  c.body_ = nullptr;
}

void PhysicsScene3D::ColliderChanged(Collider& c) {
  c.dirty_ = true;
  dirty_ = true;
}

void PhysicsScene3D::BreakPairs(const Collider& c) {
  for (uint32_t slot : impl_->reported) {
    Impl::Pair& p = impl_->pairs[slot];
    if (p.rawA == &c || p.rawB == &c) p.broken = true;
  }
}

Rigidbody* PhysicsScene3D::ResolveBody(const Collider& c) const {
  for (const Transform* t = c.transform(); t; t = t->parent()) {
    Rigidbody* found = nullptr;
    t->sceneObject()->ForEachComponent([&](Component* comp) {
      auto* rb = found ? nullptr : dynamic_cast<Rigidbody*>(comp);
      if (rb && rb->scene_ == this) found = rb;
    });
    if (found) return found;
  }
  return nullptr;
}

bool PhysicsScene3D::HasShape(const Collider& c) { return c.inScene_ && c.shapeValid_; }

bool PhysicsScene3D::LayersCollide(const Collider& a, const Collider& b) {
  return !Physics::GetIgnoreLayerCollision(a.sceneObject()->layer(), b.sceneObject()->layer());
}

float PhysicsScene3D::DistanceToBody(const Rigidbody& body, Vector3 point, float fallback) {
  Sync();
  bool any = false;
  float best = 0.f;
  const detail::Shape3D probe = detail::PointShape(point);
  for (const Collider* c : colliders_) {
    if (c->body_ != &body || !c->shapeValid_) continue;
    const float d = std::max(0.f, detail::ConvexDistance(probe, c->shape_).gap);
    if (!any || d < best) best = d;
    any = true;
  }
  return any ? best : fallback;
}

// ---------------------------------------------------------------- sync and step

void PhysicsScene3D::Rebuild(Collider& c) {
  std::string problem;
  const bool ok = c.BuildShape(c.shape_, problem);
  if (!ok && problem != c.lastProblem_) Log::Warning(problem, &c);
  c.lastProblem_ = std::move(problem);
  c.shapeValid_ = ok;
  c.dirty_ = false;
  if (ok) c.shape_.Bounds(c.boundsMin_, c.boundsMax_);
}

void PhysicsScene3D::Sync() {
  if (!dirty_ && !bodiesMoved_ && SceneChangeClock() == syncedClock_) return;
  for (Collider* c : colliders_) {
    const bool moved = c->transform()->poseStamp() > syncedClock_;
    if (moved || bodiesMoved_) c->body_ = ResolveBody(*c);
    if (moved || c->dirty_) Rebuild(*c);
  }
  syncedClock_ = SceneChangeClock();
  dirty_ = false;
  bodiesMoved_ = false;
}

void PhysicsScene3D::Step() {
  Sync();
  Integrate(world_.clocks().fixedDeltaTime);
  Sync();
  FindPairs();
}

void PhysicsScene3D::Integrate(float dt) {
  const Vector3 g = Physics::gravity();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& rb = *bodies_[i];
    if (rb.def.isKinematic || rb.asleep_) {
      rb.pendingForce_ = Vector3::zero;
      continue;
    }
    Vector3 v = rb.velocity_;
    Vector3 accel = rb.pendingForce_ / rb.def.mass;
    if (rb.def.useGravity) accel += g;
    v += accel * dt;
    v *= 1.f / (1.f + dt * rb.def.drag);
    rb.pendingForce_ = Vector3::zero;
    rb.velocity_ = v;
    rb.angularVelocity_ *= 1.f / (1.f + dt * rb.def.angularDrag);
    rb.ClearFrozen();
    Transform* t = rb.transform();
    if (rb.velocity_ != Vector3::zero) {
      const Vector3 next = t->position() + rb.velocity_ * dt;
      if (!detail::InRange(next)) {
        Log::Warning("The body left the range of sound coordinates; it stops.", &rb);
        rb.velocity_ = Vector3::zero;
      } else {
        t->SetPosition(next);
      }
    }
    const Vector3 w = rb.angularVelocity_;
    const float speed = w.magnitude();
    if (speed > 0.f) t->SetRotation(Quaternion::AngleAxis(speed * dt, w / speed) * t->rotation());
  }
}

void PhysicsScene3D::FindPairs() {
  Impl& m = *impl_;
  const uint32_t previous = m.passSerial;
  ++m.passSerial;
  // Sweep along x: only colliders whose x ranges overlap are tested further.
  m.sweep.clear();
  for (Collider* c : colliders_) {
    if (c->shapeValid_) m.sweep.push_back({c->boundsMin_.x, c->boundsMax_.x, c->creationOrder_, c});
  }
  std::sort(m.sweep.begin(), m.sweep.end(), [](const Impl::Entry& x, const Impl::Entry& y) {
    return x.minX != y.minX ? x.minX < y.minX : x.order < y.order;
  });
  for (size_t i = 0; i < m.sweep.size(); ++i) {
    for (size_t j = i + 1; j < m.sweep.size() && m.sweep[j].minX <= m.sweep[i].maxX; ++j) {
      Collider* ca = m.sweep[i].collider;
      Collider* cb = m.sweep[j].collider;
      const Rigidbody* ba = ca->body_;
      const Rigidbody* bb = cb->body_;
      if ((!ba && !bb) || ba == bb) continue;
      if (ca->boundsMin_.y > cb->boundsMax_.y || cb->boundsMin_.y > ca->boundsMax_.y ||
          ca->boundsMin_.z > cb->boundsMax_.z || cb->boundsMin_.z > ca->boundsMax_.z)
        continue;
      if (ca->instanceId() > cb->instanceId()) {
        std::swap(ca, cb);
        std::swap(ba, bb);
      }
      const bool trigger = ca->isTrigger() || cb->isTrigger();
      const bool dynamicSide = (ba && !ba->isKinematic()) || (bb && !bb->isKinematic());
      if (!trigger && !dynamicSide && !(ba && bb)) continue;
      if (!LayersCollide(*ca, *cb)) continue;
      const detail::Distance3D d = detail::ConvexDistance(ca->shape_, cb->shape_);
      if (d.gap > 0.f) continue;
      const uint32_t slot = m.Obtain(*ca, *cb);
      Impl::Pair& p = m.pairs[slot];
      const bool wasTouching = p.touchPass == previous;
      p.touchPass = m.passSerial;
      if (!trigger && (!wasTouching || p.broken) && (!p.reported || p.broken)) {
        // Hit data at first touch.
        Vector3 n;
        if (!d.overlapping && d.coreDistance > 1e-6f) {
          n = (d.pointB - d.pointA) / d.coreDistance;
          p.point = d.pointA + n * ca->shape_.radius;
        } else {
          const Vector3 from = CentreOf(ca->shape_), to = CentreOf(cb->shape_);
          const Vector3 between = to - from;
          const float len = between.magnitude();
          n = len > 1e-6f ? between / len : Vector3::up;
          p.point = (from + to) * 0.5f;
        }
        p.normal = n;
        p.relativeVelocity = PointVelocity(bb, p.point) - PointVelocity(ba, p.point);
      }
      if (!wasTouching) m.MarkFresh(slot);
    }
  }
}

// ---------------------------------------------------------------- contacts

void PhysicsScene3D::Dispatch() {
  Impl& m = *impl_;
  auto refreshSide = [](Collider* c, const SceneObject*& rawObj, const Rigidbody*& rawBody,
                        Ref<SceneObject>& obj, Ref<Rigidbody>& body, Ref<SceneObject>& bodyObj) {
    SceneObject* o = c->sceneObject();
    if (rawObj != o) {
      rawObj = o;
      obj = Ref<SceneObject>(o);
    }
    if (rawBody != c->body_) {
      rawBody = c->body_;
      body = Ref<Rigidbody>(c->body_);
      bodyObj = c->body_ ? Ref<SceneObject>(c->body_->sceneObject()) : Ref<SceneObject>();
    }
  };
  auto refresh = [&refreshSide](Impl::Pair& p) {
    if (p.a) refreshSide(p.rawA, p.rawObjA, p.rawBodyA, p.objA, p.bodyA, p.bodyObjA);
    if (p.b) refreshSide(p.rawB, p.rawObjB, p.rawBodyB, p.objB, p.bodyB, p.bodyObjB);
  };
  m.events.clear();
  m.keep.clear();
  for (uint32_t slot : m.reported) {
    Impl::Pair& p = m.pairs[slot];
    refresh(p);
    const bool alive = p.a && p.b;
    if (p.broken || !alive || !m.touching(p)) {
      m.events.push_back({slot, Impl::EventKind::End, p.trigger});
      p.reported = false;
      if (alive && m.touching(p)) m.MarkFresh(slot);  // begins again as a new pair
    } else {
      m.events.push_back({slot, Impl::EventKind::Stay, p.trigger});
      m.keep.push_back(slot);
    }
    p.broken = false;
  }
  std::swap(m.reported, m.keep);
  for (uint32_t slot : m.fresh) {
    Impl::Pair& p = m.pairs[slot];
    p.fresh = false;
    if (p.reported) continue;
    if (p.a && p.b && m.touching(p)) {
      refresh(p);
      p.reported = true;
      p.trigger = p.rawA->isTrigger() || p.rawB->isTrigger();
      m.events.push_back({slot, Impl::EventKind::Begin, p.trigger});
      m.reported.push_back(slot);
    } else {
      m.Release(slot);  // touched and let go within one step
    }
  }
  m.fresh.clear();

  // Deliver (the pair pool does not change while steps run: new pairs only appear in a step).
  static constexpr eng::Step kHit[3] = {eng::Step::HitBegin3D, eng::Step::HitStay3D, eng::Step::HitEnd3D};
  static constexpr eng::Step kOverlap[3] = {eng::Step::OverlapBegin3D, eng::Step::OverlapStay3D,
                                            eng::Step::OverlapEnd3D};
  for (size_t e = 0; e < m.events.size(); ++e) {
    const Impl::Event ev = m.events[e];
    const Impl::Pair& p = m.pairs[ev.pair];
    const int k = static_cast<int>(ev.kind);
    for (int side = 0; side < 2; ++side) {
      const bool onA = side == 0;
      const Ref<SceneObject>& obj = onA ? p.objA : p.objB;
      const Ref<SceneObject>& bodyObj = onA ? p.bodyObjA : p.bodyObjB;
      const eng::Step step = ev.trigger ? kOverlap[k] : kHit[k];
      if (!Wants(obj, step) && !Wants(bodyObj, step)) continue;
      Hit3D payload;
      payload.collider = onA ? p.b : p.a;
      payload.otherCollider = onA ? p.a : p.b;
      payload.rigidbody = onA ? p.bodyB : p.bodyA;
      payload.otherRigidbody = onA ? p.bodyA : p.bodyB;
      payload.sceneObject = onA ? p.objB : p.objA;
      if (ev.trigger) {
        const Overlap3D& overlap = payload;
        auto call = [k](Component* c, const Overlap3D& o) {
          if (k == 0)
            c->OnOverlapBegin3D(o);
          else if (k == 1)
            c->OnOverlapStay3D(o);
          else
            c->OnOverlapEnd3D(o);
        };
        DeliverTo(obj, step, overlap, call);
        if (bodyObj != obj) DeliverTo(bodyObj, step, overlap, call);
      } else {
        payload.point = p.point;
        payload.normal = onA ? p.normal : -p.normal;
        payload.relativeVelocity = onA ? p.relativeVelocity : -p.relativeVelocity;
        auto call = [k](Component* c, const Hit3D& h) {
          if (k == 0)
            c->OnHitBegin3D(h);
          else if (k == 1)
            c->OnHitStay3D(h);
          else
            c->OnHitEnd3D(h);
        };
        DeliverTo(obj, step, payload, call);
        if (bodyObj != obj) DeliverTo(bodyObj, step, payload, call);
      }
    }
  }
  // Pairs neither reported nor touching are done.
  for (size_t e = 0; e < m.events.size(); ++e) {
    const uint32_t slot = m.events[e].pair;
    Impl::Pair& p = m.pairs[slot];
    if (p.live && !p.reported && !p.fresh && (!(p.a && p.b) || !m.touching(p))) m.Release(slot);
  }
}

}  // namespace eng
