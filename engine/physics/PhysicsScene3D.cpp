/*
 * Runs the 3D physics of one world from two phase hooks: one moves the bodies and finds touching
 * collider pairs, the other turns those pairs into contact calls on components. Add and remove
 * calls mostly set flags, and Sync later relinks colliders to bodies and rebuilds stale shapes.
 * Integrate then writes new poses into the transforms, a second Sync carries them into the shapes,
 * and FindPairs stamps each touching pair with the current pass number. Dispatch works from those
 * stamps in the pair pool, so it has to run after the step.
 */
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

Vector3 CentreOf(const detail::Shape3D& s) { return (s.a + s.b) * 0.5f; }

// Velocity of the body's material at a world point (zero without a body).
Vector3 PointVelocity(const Rigidbody* body, Vector3 point) {
  if (!body) return Vector3::zero;
  // Body angular velocity is in degrees per second, while the cross product needs radians: 180
  // degrees per second at 2 units from the axis gives about 6.28 units per second.
  const Vector3 w = body->angularVelocity() * Mathf::Deg2Rad;
  return body->velocity() + Vector3::Cross(w, point - body->position());
}

}  // namespace

struct Pair3D : detail::ContactPair<Collider, Rigidbody, Vector3> {
  uint32_t touchPass = 0;  // the pair pass that last saw it touching
};

// Pair storage plus the scratch list of the sweep, which is kept between passes so its memory is
// reused.
struct PhysicsScene3D::Impl : detail::PairPool<Pair3D> {
  struct Entry {
    float minX, maxX;
    // Breaks ties between equal minX values, so the sweep order does not depend on colliders_,
    // which removals reshuffle.
    uint64_t order;
    Collider* collider;
  };

  std::vector<Entry> sweep;
  // Starts at 1 so that a new pair, whose touchPass is 0, never looks like one touched in the
  // previous pass.
  uint32_t passSerial = 1;

  // Comparing stamps means no pass has to clear the pairs that stopped touching: raising
  // passSerial makes them all stale at once.
  [[nodiscard]] bool touching(const Pair3D& p) const { return p.touchPass == passSerial; }
};

// ---------------------------------------------------------------- life

PhysicsScene3D::PhysicsScene3D(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
  hooks_[0] = world.AddHook(
      Phase::PhysicsSimulation, [this] { Step(); }, kHookOrder);
  hooks_[1] = world.AddHook(
      Phase::PhysicsContacts, [this] { Dispatch(); }, kHookOrder);
}

PhysicsScene3D::~PhysicsScene3D() {
  // The hooks capture this, so they must not outlive the scene.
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
  // Cleared before the loop below, because ResolveBody accepts only bodies whose scene_ is this
  // one; otherwise the colliders would find the leaving body again.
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
  // Remembers the slot so that RemoveCollider needs no search; the two must stay in step.
  c.listIndex_ = colliders_.size();
  colliders_.push_back(&c);
  c.body_ = ResolveBody(c);
  ColliderChanged(c);
}

void PhysicsScene3D::RemoveCollider(Collider& c) {
  if (!c.inScene_) return;
  BreakPairs(c);
  const size_t at = c.listIndex_;
  // The last collider fills the hole: removing index 1 of 4 moves index 3 to 1 and updates its
  // listIndex_. When the collider is itself the last, this assigns it to itself and the pop
  // removes it.
  colliders_[at] = colliders_.back();
  colliders_[at]->listIndex_ = at;
  colliders_.pop_back();
  c.inScene_ = false;
  c.shapeValid_ = false;
  c.body_ = nullptr;
}

void PhysicsScene3D::ColliderChanged(Collider& c) {
  // Both flags are needed: the scene's gets Sync past its early return, the collider's selects it
  // for Rebuild.
  c.dirty_ = true;
  dirty_ = true;
}

void PhysicsScene3D::BreakPairs(const Collider& c) { impl_->BreakPairs(c); }

Rigidbody* PhysicsScene3D::ResolveBody(const Collider& c) const {
  for (const Transform* t = c.transform(); t; t = t->parent()) {
    Rigidbody* found = nullptr;
    t->sceneObject()->ForEachComponent([&](Component* comp) {
      // The walk starts at the collider's own object, so the nearest body wins, and the first one
      // found on an object is kept.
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
    // A point inside a shape counts as distance 0, so gaps of 2 and -0.3 give 0. Triggers are
    // measured too.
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
  // The same problem on successive rebuilds is logged once. After a failure the old bounds stay in
  // place, so readers must check shapeValid_ first.
  if (!ok && problem != c.lastProblem_) Log::Warning(problem, &c);
  c.lastProblem_ = std::move(problem);
  c.shapeValid_ = ok;
  c.dirty_ = false;
  if (ok) c.shape_.Bounds(c.boundsMin_, c.boundsMax_);
}

void PhysicsScene3D::Sync() {
  if (!dirty_ && !bodiesMoved_ && SceneChangeClock() == syncedClock_) return;
  for (Collider* c : colliders_) {
    // A pose stamped after the last sync makes the shape stale and may also mean a different body
    // above the collider.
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
  // Brings the shapes to the poses Integrate just wrote; without it FindPairs would test where the
  // bodies were before the step.
  Sync();
  FindPairs();
}

void PhysicsScene3D::Integrate(float dt) {
  const Vector3 g = Physics::gravity();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& rb = *bodies_[i];
    if (rb.def.isKinematic || rb.asleep_) {
      // Forces on kinematic or sleeping bodies are dropped, not saved up for when they move again.
      rb.pendingForce_ = Vector3::zero;
      continue;
    }
    Vector3 v = rb.velocity_;
    Vector3 accel = rb.pendingForce_ / rb.def.mass;
    if (rb.def.useGravity) accel += g;
    v += accel * dt;
    // Dividing keeps the factor between 0 and 1 for any non-negative drag, so drag cannot reverse
    // the motion: dt 0.02 and drag 5 give 1 / 1.1, about 0.91.
    v *= 1.f / (1.f + dt * rb.def.drag);
    rb.pendingForce_ = Vector3::zero;
    rb.velocity_ = v;
    rb.angularVelocity_ *= 1.f / (1.f + dt * rb.def.angularDrag);
    rb.ClearFrozen();
    Transform* t = rb.transform();
    if (rb.velocity_ != Vector3::zero) {
      const Vector3 next = t->position() + rb.velocity_ * dt;
      // An out-of-range target is never written: the body keeps its last position and loses its
      // linear velocity, while its spin goes on.
      if (!detail::InRange(next)) {
        Log::Warning("The body left the range of sound coordinates; it stops.", &rb);
        rb.velocity_ = Vector3::zero;
      } else {
        t->SetPosition(next);
      }
    }
    const Vector3 w = rb.angularVelocity_;
    const float speed = w.magnitude();
    // The check also guards the division by speed. At 90 degrees per second and dt 0.02 this turns
    // the body by 1.8 degrees.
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
    // Entries are sorted by minX, so the first one starting beyond maxX ends the search. With
    // ranges [0,2], [1,3] and [2.5,4], the first meets only the second, and the second meets the
    // third.
    for (size_t j = i + 1; j < m.sweep.size() && m.sweep[j].minX <= m.sweep[i].maxX; ++j) {
      Collider* ca = m.sweep[i].collider;
      Collider* cb = m.sweep[j].collider;
      const Rigidbody* ba = ca->body_;
      const Rigidbody* bb = cb->body_;
      if ((!ba && !bb) || ba == bb) continue;
      if (ca->boundsMin_.y > cb->boundsMax_.y || cb->boundsMin_.y > ca->boundsMax_.y ||
          ca->boundsMin_.z > cb->boundsMax_.z || cb->boundsMin_.z > ca->boundsMax_.z)
        continue;
      // A fixed order by instance id gives a pair the same A and B in every pass, whichever comes
      // first in the sweep; the stored normal and velocity depend on it.
      if (ca->instanceId() > cb->instanceId()) {
        std::swap(ca, cb);
        std::swap(ba, bb);
      }
      const bool trigger = ca->isTrigger() || cb->isTrigger();
      const bool dynamicSide = (ba && !ba->isKinematic()) || (bb && !bb->isKinematic());
      // Drops a solid kinematic body against a collider without a body; two kinematic bodies pass.
      if (!trigger && !dynamicSide && !(ba && bb)) continue;
      if (!LayersCollide(*ca, *cb)) continue;
      const detail::Distance3D d = detail::ConvexDistance(ca->shape_, cb->shape_);
      // A gap of exactly 0 counts as touching.
      if (d.gap > 0.f) continue;
      const uint32_t slot = m.Obtain(*ca, *cb);
      Pair3D& p = m.pairs[slot];
      // Must be read before the next line overwrites the stamp.
      const bool wasTouching = p.touchPass == previous;
      p.touchPass = m.passSerial;
      if (!trigger && (!wasTouching || p.broken) && (!p.reported || p.broken)) {
        // Hit data at first touch.
        Vector3 n;
        if (!d.overlapping && d.coreDistance > 1e-6f) {
          // The normal points from A to B. With pointA at x = 0, pointB at x = 0.8 and
          // coreDistance 0.8 it is (1, 0, 0), and a radius of 0.5 on A puts the contact point at x
          // = 0.5.
          n = (d.pointB - d.pointA) / d.coreDistance;
          p.point = d.pointA + n * ca->shape_.radius;
        } else {
          const Vector3 from = CentreOf(ca->shape_), to = CentreOf(cb->shape_);
          const Vector3 between = to - from;
          const float len = between.magnitude();
          // Overlapping cores give no usable direction, so the line between centres stands in, or
          // straight up when the centres coincide.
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

namespace {

struct Steps3D {
  using Overlap = Overlap3D;
  using Hit = Hit3D;
  // Indexed by the same k as the Call overloads: 0 begin, 1 stay, 2 end.
  static constexpr Step kHit[3] = {Step::HitBegin3D, Step::HitStay3D, Step::HitEnd3D};
  static constexpr Step kOverlap[3] = {Step::OverlapBegin3D, Step::OverlapStay3D, Step::OverlapEnd3D};
  static void Call(Component* c, int k, const Overlap3D& o) {
    if (k == 0)
      c->OnOverlapBegin3D(o);
    else if (k == 1)
      c->OnOverlapStay3D(o);
    else
      c->OnOverlapEnd3D(o);
  }
  static void Call(Component* c, int k, const Hit3D& h) {
    if (k == 0)
      c->OnHitBegin3D(h);
    else if (k == 1)
      c->OnHitStay3D(h);
    else
      c->OnHitEnd3D(h);
  }
  template <class Pair>
  static void FillHit(Hit3D& h, const Pair& p, bool onA) {
    h.point = p.point;
    // Hit data is stored as seen from A, so B receives it negated: a normal of (0, 1, 0) reaches B
    // as (0, -1, 0).
    h.normal = onA ? p.normal : -p.normal;
    h.relativeVelocity = onA ? p.relativeVelocity : -p.relativeVelocity;
  }
};

}  // namespace

void PhysicsScene3D::Dispatch() {
  // The diff comes first, since delivery sends out what it leaves in the pool.
  detail::DiffContacts(*impl_, [](const Collider& c) { return c.body_; });
  detail::DeliverContacts<Steps3D>(*impl_);
}

}  // namespace eng
