/*
 * Keeps a Box2D world in step with the scene and turns its contacts into component callbacks. The
 * add, remove and attach methods mirror enabled components as Box2D bodies, fixtures and joints.
 * Each Step first runs Sync, which pushes transforms and layers changed since syncedClock_, then
 * steps the simulation, copies moved bodies back to their transforms and runs an overlap pass for
 * triggers that Box2D does not pair. Contact callbacks merely update counts in a pair pool;
 * Dispatch later diffs that pool and delivers begin, stay and end. findContacts_ and
 * jointsPending_ carry work over to the next Step or Sync.
 */
#include "engine/physics/PhysicsScene2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactDelivery.h"
#include "engine/physics/Contacts2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/Pose2D.h"
#include "engine/physics/detail/Shapes2D.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

using detail::PairKey;

// Relative-pose differences below these keep a collider's fixtures (rounding of the pose maths).
constexpr float kPoseTolerance = 1e-5f;
// In degrees, like the built angle it is compared with.
constexpr float kAngleTolerance = 1e-4f;

// The pointer is the one BuildFixtures stores as fixture user data; callers still check it for
// null. The const_cast is needed because Box2D's GetUserData is not a const method.
Collider2D* ColliderOfFixture(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The tolerance is absolute up to magnitude 1 and relative above it: with 1e-5, values near 1000
// may differ by 0.01. A NaN on either side compares as not near.
bool Near(float a, float b, float tolerance) {
  return std::fabs(a - b) <= tolerance * std::max(1.f, std::max(std::fabs(a), std::fabs(b)));
}

// Quaternion::Euler(x, y, z), short for the usual flat case (the same values bit for bit).
Quaternion TurnedAboutZ(float x, float y, float z) {
  // The short form holds only without x and y turns, where just the half angle about z is left: 90
  // degrees gives z and w of about 0.707.
  if (x != 0.f || y != 0.f) return Quaternion::Euler(x, y, z);
  const float h = z * Mathf::Deg2Rad * 0.5f;
  return {0.f, 0.f, Mathf::Sin(h), Mathf::Cos(h)};
}

}  // namespace

// The simulation's pairs also count their touching contacts and the engine's own overlap passes.
struct Pair2D : detail::ContactPair<Collider2D, Rigidbody2D, Vector2> {
  // Number of manifold points at first touch; it is not refreshed while the pair stays in contact.
  int contactCount = 0;
  int simTouches = 0;        // touching simulation contacts (a compound has several)
  // Starts at 0 while passSerial starts at 1, so a new pair does not count as seen by a pass.
  uint32_t overlapPass = 0;  // the engine overlap pass that last saw it
};

// One object serves as pair pool and as all three Box2D callbacks, so the callbacks can edit pairs
// directly.
struct PhysicsScene2D::Impl final : detail::PairPool<Pair2D>,
                                    b2ContactListener,
                                    b2ContactFilter,
                                    b2DestructionListener {
  using Pair = Pair2D;

  PhysicsScene2D& owner;
  b2World sim{b2Vec2(0.f, -9.81f)};
  // Static body at the origin that carries the fixtures of colliders without a Rigidbody2D;
  // because its transform is the identity, their local shape coordinates are world coordinates.
  b2Body* ground = nullptr;
  // The order must be kept on insertion, since PairIgnored searches it by bisection.
  std::vector<uint64_t> ignores;  // sorted pair keys
  uint32_t passSerial = 1;

  explicit Impl(PhysicsScene2D& o) : owner(o) {
    sim.SetContactListener(this);
    sim.SetContactFilter(this);
    sim.SetDestructionListener(this);
    b2BodyDef def;
    def.type = b2_staticBody;
    ground = sim.CreateBody(&def);
  }

  // A pair touches if either source says so: a live simulation contact, or a stamp from the latest
  // overlap pass.
  bool touching(const Pair& p) const { return p.simTouches > 0 || p.overlapPass == passSerial; }

  // --- b2ContactFilter ---
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* a = ColliderOfFixture(fa);
    const Collider2D* b = ColliderOfFixture(fb);
    if (!a || !b) return false;
    // The same rule is used by the overlap pass, so both sources of pairs obey layers, ignores and
    // joints alike.
    return owner.MayTouch(*a, *b);
  }

  // --- b2ContactListener: counts only; the diff happens at dispatch ---
  void BeginContact(b2Contact* contact) override {
    Collider2D* ca = ColliderOfFixture(contact->GetFixtureA());
    Collider2D* cb = ColliderOfFixture(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    const uint32_t slot = Obtain(*ca, *cb);
    Pair& p = pairs[slot];
    // Must be read before the count goes up. Only the step from no touch to first touch records
    // hit data and marks the pair fresh; further pieces of a compound just add to the count.
    const bool wasTouching = touching(p);
    ++p.simTouches;
    if (wasTouching) return;
    // Sensors have no manifold to read. A pair already reported and not broken keeps its earlier
    // hit data when it parts and touches again before the next dispatch.
    if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor() &&
        (!p.reported || p.broken)) {
      // Hit data at first touch, before the solver has acted on it.
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      const int count = contact->GetManifold()->pointCount;
      const b2Vec2 pt = count > 0 ? wm.points[0] : b2Vec2(0.f, 0.f);
      const b2Body* bodyA = contact->GetFixtureA()->GetBody();
      const b2Body* bodyB = contact->GetFixtureB()->GetBody();
      // Velocity of B's body relative to A's at the contact point: with A moving at (3, 0) and B
      // at rest it is (-3, 0).
      b2Vec2 rel = bodyB->GetLinearVelocityFromWorldPoint(pt) - bodyA->GetLinearVelocityFromWorldPoint(pt);
      b2Vec2 n = wm.normal;
      // Box2D may order the two fixtures differently from the pair. Values are stored as seen from
      // rawA, with the normal pointing from rawA to rawB, so both vectors are negated when the
      // order differs.
      if (ca != p.rawA) {
        rel = -rel;
        n = -n;
      }
      p.point = {pt.x, pt.y};
      p.normal = {n.x, n.y};
      p.relativeVelocity = {rel.x, rel.y};
      p.contactCount = count;
    }
    MarkFresh(slot);
  }

  void EndContact(b2Contact* contact) override {
    Collider2D* ca = ColliderOfFixture(contact->GetFixtureA());
    Collider2D* cb = ColliderOfFixture(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    // Find rather than Obtain, so that an ending contact never creates a pair. The pair stays in
    // the pool with a lower count, and the next diff notices that it no longer touches.
    const int64_t slot = map.Find(PairKey(*ca, *cb));
    if (slot < 0) return;
    Pair& p = pairs[static_cast<size_t>(slot)];
    if (p.simTouches > 0) --p.simTouches;
  }

  // --- b2DestructionListener ---
  void SayGoodbye(b2Joint* joint) override {
    // Box2D calls this for joints it destroys together with a body, not for those passed to
    // DestroyJoint. The stored pointers must go now, as the joint is freed right after.
    for (Rigidbody2D* rb : owner.bodies_) {
      if (rb->freezeJoint_ == joint) rb->freezeJoint_ = nullptr;
    }
    for (Joint2D* j : owner.joints_) {
      if (j->joint_ == joint) {
        j->joint_ = nullptr;
        // The component is still listed, so the next Sync tries to build the joint again once its
        // bodies exist.
        owner.jointsPending_ = true;
      }
    }
  }
  // Nothing to do: RemoveBody destroys the colliders' fixtures itself before it destroys the body.
  void SayGoodbye(b2Fixture*) override {}

  // The pairs the simulation never makes: triggers against bodies that are not dynamic.
  void OverlapPass();
};

void PhysicsScene2D::Impl::OverlapPass() {
  const uint32_t previous = passSerial;
  // The serial advances even when there are no triggers. Pairs stamped by the last pass then stop
  // counting as touching, so removing the last trigger still ends its overlaps.
  ++passSerial;
  if (owner.triggerCount_ == 0) return;
  struct Query final : b2QueryCallback {
    Impl* impl = nullptr;
    Collider2D* self = nullptr;
    b2Fixture* fixture = nullptr;
    uint32_t previous = 0;
    // Returning true at each exit keeps the query going; false would end it at the first fixture.
    bool ReportFixture(b2Fixture* other) override {
      Collider2D* c = ColliderOfFixture(other);
      if (!c || c == self) return true;
      const b2Body* ob = other->GetBody();
      // Box2D makes a contact when at least one of the bodies is dynamic, so handling it here too
      // would count the pair twice.
      if (ob->GetType() == b2_dynamicBody) return true;  // the simulation's own pair
      if (!self->body_ && !c->body_) return true;        // two static colliders never touch
      if (!impl->owner.MayTouch(*self, *c)) return true;
      const b2Body* sb = fixture->GetBody();
      for (int i = 0; i < fixture->GetShape()->GetChildCount(); ++i) {
        for (int j = 0; j < other->GetShape()->GetChildCount(); ++j) {
          if (!b2TestOverlap(fixture->GetShape(), i, other->GetShape(), j, sb->GetTransform(),
                             ob->GetTransform()))
            continue;
          const uint32_t slot = impl->Obtain(*self, *c);
          Pair& p = impl->pairs[slot];
          // Already stamped in this pass, by another piece of a compound or from the other side
          // when both colliders are triggers.
          if (p.overlapPass == impl->passSerial) return true;
          // The stamp is compared with the previous serial because passSerial has already moved
          // on: going from 7 to 8, a pair stamped 7 was touching and is not marked fresh again.
          const bool wasTouching = p.simTouches > 0 || p.overlapPass == previous;
          p.overlapPass = impl->passSerial;
          if (!wasTouching) impl->MarkFresh(slot);
          return true;
        }
      }
      return true;
    }
  } query;
  query.impl = this;
  query.previous = previous;
  const size_t n = owner.colliders_.size();
  for (size_t i = 0; i < n; ++i) {
    Collider2D* c = owner.colliders_[i];
    if (!c->isTrigger() || c->fixtures_.empty()) continue;
    const b2Body* body = c->fixtures_.front()->GetBody();
    if (body->GetType() == b2_dynamicBody || !body->IsEnabled()) continue;
    query.self = c;
    for (b2Fixture* f : c->fixtures_) {
      query.fixture = f;
      for (int k = 0; k < f->GetShape()->GetChildCount(); ++k) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), k);
        // The box query yields mere candidates, since the broad phase stores enlarged boxes;
        // b2TestOverlap in the callback decides.
        sim.QueryAABB(&query, box);
      }
    }
  }
}

// ---------------------------------------------------------------- life

PhysicsScene2D::PhysicsScene2D(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
  // Bit b of row a is set when layers a and b collide, so all ones lets every pair collide.
  std::fill(std::begin(layerMasks_), std::end(layerMasks_), ~uint32_t{0});
  hooks_[0] = world.AddHook(Phase::PhysicsSimulation, [this] { Step(); });
  hooks_[1] = world.AddHook(Phase::PhysicsContacts, [this] { Dispatch(); });
  // Pair ignores last as long as both colliders do.
  listener_ = world.AddComponentListener([this](Component& c, ComponentStop why) {
    // Disabling or other stops leave the ignores in place; only destruction drops them.
    if (why != ComponentStop::Destroyed || impl_->ignores.empty()) return;
    if (!dynamic_cast<Collider2D*>(&c)) return;
    // Going through uint32_t keeps a negative id from extending its sign into the upper half,
    // where it would match neither half of a key: -2 becomes 0xfffffffe.
    const auto id = static_cast<uint64_t>(static_cast<uint32_t>(c.instanceId()));
    auto& v = impl_->ignores;
    // remove_if keeps the order of what remains, so the list stays sorted.
    v.erase(std::remove_if(v.begin(), v.end(),
                           [id](uint64_t k) { return (k >> 32) == id || (k & 0xffffffffu) == id; }),
            v.end());
  });
}

PhysicsScene2D::~PhysicsScene2D() {
  world_.RemoveHook(hooks_[0]);
  world_.RemoveHook(hooks_[1]);
  world_.RemoveComponentListener(listener_);
  // The components outlive the simulation when the world tears down: forget it quietly.
  for (Rigidbody2D* rb : bodies_) {
    rb->body_ = nullptr;
    rb->freezeJoint_ = nullptr;
    rb->scene_ = nullptr;
    rb->colliders_.clear();
  }
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    c->body_ = nullptr;
    c->scene_ = nullptr;
    c->inScene_ = false;
  }
  for (Joint2D* j : joints_) {
    j->joint_ = nullptr;
    j->scene_ = nullptr;
  }
  impl_->sim.SetContactListener(nullptr);
  impl_->sim.SetDestructionListener(nullptr);
}

PhysicsScene2D& PhysicsScene2D::Current() { return World::Require().Service<PhysicsScene2D>(); }

b2World* PhysicsScene2D::simulation() const { return &impl_->sim; }
b2Body* PhysicsScene2D::ground() const { return impl_->ground; }

// ---------------------------------------------------------------- settings

Vector2 PhysicsScene2D::gravity() const {
  const b2Vec2 g = impl_->sim.GetGravity();
  return {g.x, g.y};
}

void PhysicsScene2D::SetGravity(Vector2 g) {
  if (!detail::InRange(g, 1e4f)) throw ArgumentError("Gravity must be finite and in range.", "gravity");
  impl_->sim.SetGravity(b2Vec2(g.x, g.y));
  // Sleeping bodies are not integrated and would hang where they are under the new gravity.
  for (Rigidbody2D* rb : bodies_) {
    if (rb->body_) rb->body_->SetAwake(true);
  }
}

void PhysicsScene2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31)
    throw ArgumentError("Layers must be in the range 0 to 31.",
                        layer1 < 0 || layer1 > 31 ? "layer1" : "layer2");
  const uint32_t b1 = 1u << layer1;
  const uint32_t b2 = 1u << layer2;
  const bool was = GetIgnoreLayerCollision(layer1, layer2);
  // Both rows are changed to keep the matrix symmetric, because MayTouch reads just the row of its
  // first collider. Ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
  if (ignore) {
    layerMasks_[layer1] &= ~b2;
    layerMasks_[layer2] &= ~b1;
  } else {
    layerMasks_[layer1] |= b2;
    layerMasks_[layer2] |= b1;
  }
  if (was == ignore) return;
  for (Collider2D* c : colliders_) {
    const int l = c->sceneObject()->layer();
    if (l == layer1 || l == layer2) Refilter(*c);
  }
}

bool PhysicsScene2D::GetIgnoreLayerCollision(int layer1, int layer2) const {
  // Out-of-range layers read as not ignored here, while the setter raises an error for them.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (layerMasks_[layer1] & (1u << layer2)) == 0;
}

void PhysicsScene2D::IgnorePair(Collider2D& a, Collider2D& b, bool ignore) {
  const uint64_t key = PairKey(a, b);
  auto& v = impl_->ignores;
  auto it = std::lower_bound(v.begin(), v.end(), key);
  const bool present = it != v.end() && *it == key;
  if (present == ignore) return;
  if (ignore) {
    v.insert(it, key);
  } else {
    v.erase(it);
  }
  // A collider out of the scene has no fixtures to refilter; its entry is kept and applies once it
  // is added.
  if (a.inScene_) Refilter(a);
  if (b.inScene_) Refilter(b);
}

bool PhysicsScene2D::PairIgnored(const Collider2D& a, const Collider2D& b) const {
  const auto& v = impl_->ignores;
  return !v.empty() && std::binary_search(v.begin(), v.end(), PairKey(a, b));
}

bool PhysicsScene2D::MayTouch(const Collider2D& a, const Collider2D& b) const {
  const int la = a.sceneObject()->layer();
  const int lb = b.sceneObject()->layer();
  if ((layerMasks_[la] & (1u << lb)) == 0) return false;
  if (PairIgnored(a, b)) return false;
  if (a.body_ && b.body_ && a.body_->body_ && b.body_->body_) {
    // Bodies linked by a joint that does not allow collision between them may not touch. Box2D
    // checks this for its own contacts; the overlap pass relies on this loop.
    for (const b2JointEdge* e = a.body_->body_->GetJointList(); e; e = e->next) {
      if (e->other == b.body_->body_ && !e->joint->GetCollideConnected()) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- bodies

void PhysicsScene2D::AddBody(Rigidbody2D& rb) {
  if (rb.body_) return;
  rb.scene_ = this;
  Transform* t = rb.transform();
  const Vector3 p = t->position();
  const Vector3 e = t->rotation().eulerAngles();
  b2BodyDef bd;
  bd.type = rb.def.bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
            : rb.def.bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                            : b2_staticBody;
  // A refused pose leaves the definition at its default position (0, 0) and angle 0.
  if (detail::InRange(p.x) && detail::InRange(p.y) && detail::Finite(e.z)) {
    bd.position.Set(p.x, p.y);
    bd.angle = e.z * Mathf::Deg2Rad;
  } else {
    Log::Warning("The body's transform pose is not finite or out of range; the body starts at the origin.",
                 &rb);
  }
  bd.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
  bd.angularVelocity = rb.angularVelocityDeg_ * Mathf::Deg2Rad;
  bd.awake = !rb.asleep_;
  bd.enabled = rb.def.simulated;
  bd.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = impl_->sim.CreateBody(&bd);
  // The simulation knows nothing of depth or of turns about x and y; WriteBack puts these kept
  // values back.
  rb.keptZ_ = p.z;
  rb.keptEulerX_ = e.x;
  rb.keptEulerY_ = e.y;
  rb.writtenX_ = bd.position.x;
  rb.writtenY_ = bd.position.y;
  rb.writtenAngle_ = e.z;
  rb.ApplySettings();
  bodies_.push_back(&rb);
  // Colliders below that now belong to this body.
  for (const Ref<Collider2D>& c : rb.GetComponentsInChildren<Collider2D>(false)) {
    Collider2D* raw = c.get();
    if (raw->inScene_ && raw->scene_ == this) {
      Rigidbody2D* want = ResolveBody(*raw);
      if (want != raw->body_) AttachCollider(*raw, want);
    }
  }
  rb.ApplyMass();
  rb.ApplyConstraints();
  jointsPending_ = true;
  findContacts_ = true;
}

void PhysicsScene2D::RemoveBody(Rigidbody2D& rb) {
  if (!rb.body_) return;
  // Motion and sleep state are saved in the component, from which AddBody starts a new body.
  const b2Vec2 v = rb.body_->GetLinearVelocity();
  rb.velocity_ = {v.x, v.y};
  rb.angularVelocityDeg_ = rb.body_->GetAngularVelocity() * Mathf::Rad2Deg;
  rb.asleep_ = !rb.body_->IsAwake();
  // Moved out first, because attaching the colliders elsewhere below must not edit the list being
  // walked.
  std::vector<Collider2D*> attached = std::move(rb.colliders_);
  rb.colliders_.clear();
  for (Collider2D* c : attached) {
    BreakPairs(*c);
    DestroyFixtures(*c);
    // Cleared so that AttachCollider does not try to unlink the collider from the body that is
    // going away.
    c->body_ = nullptr;
  }
  if (rb.freezeJoint_) {
    impl_->sim.DestroyJoint(rb.freezeJoint_);
    rb.freezeJoint_ = nullptr;
  }
  impl_->sim.DestroyBody(rb.body_);
  // Must be null before the colliders are attached again: ResolveBody skips bodies without a
  // simulation body and so moves on to the next one up, or to the ground.
  rb.body_ = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
  for (Collider2D* c : attached) {
    if (c->inScene_ && c->sceneObject()->activeInHierarchy()) AttachCollider(*c, ResolveBody(*c));
  }
  jointsPending_ = true;
  findContacts_ = true;
}

// Walks from the collider's own object to the root and takes the first Rigidbody2D that has a body
// in this scene. Null means the collider belongs to the ground.
Rigidbody2D* PhysicsScene2D::ResolveBody(const Collider2D& c) const {
  for (const Transform* t = c.transform(); t; t = t->parent()) {
    Rigidbody2D* found = nullptr;
    t->sceneObject()->ForEachComponent([&](Component* c) {
      auto* rb = found ? nullptr : dynamic_cast<Rigidbody2D*>(c);
      if (rb && rb->body_ && rb->scene_ == this) found = rb;
    });
    if (found) return found;
  }
  return nullptr;
}

void PhysicsScene2D::PushBodyPose(Rigidbody2D& rb) {
  Transform* t = rb.transform();
  const Vector3 p = t->position();
  const Vector3 e = t->rotation().eulerAngles();
  if (!detail::InRange(p.x) || !detail::InRange(p.y) || !detail::Finite(e.z)) {
    Log::Warning("The body's transform pose is not finite or out of range; the body keeps its pose.", &rb);
    return;
  }
  // Taken before the early return, so a change in depth alone is still kept and not undone by the
  // next WriteBack.
  rb.keptZ_ = p.z;
  rb.keptEulerX_ = e.x;
  rb.keptEulerY_ = e.y;
  // Exact comparison with the pose last exchanged: an unchanged 2D pose neither teleports nor
  // wakes the body.
  if (p.x == rb.writtenX_ && p.y == rb.writtenY_ && e.z == rb.writtenAngle_) return;
  rb.body_->SetTransform(b2Vec2(p.x, p.y), e.z * Mathf::Deg2Rad);
  rb.writtenX_ = p.x;
  rb.writtenY_ = p.y;
  rb.writtenAngle_ = e.z;
  rb.Wake();
  rb.ApplyConstraints();
  findContacts_ = true;
}

// ---------------------------------------------------------------- colliders

void PhysicsScene2D::AddCollider(Collider2D& c) {
  if (c.inScene_) return;
  c.scene_ = this;
  c.inScene_ = true;
  c.listIndex_ = colliders_.size();
  colliders_.push_back(&c);
  if (c.isTrigger()) ++triggerCount_;
  AttachCollider(c, ResolveBody(c));
}

void PhysicsScene2D::RemoveCollider(Collider2D& c) {
  if (!c.inScene_) return;
  BreakPairs(c);
  DestroyFixtures(c);
  if (c.body_) {
    auto& list = c.body_->colliders_;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    c.body_->ApplyMass();
    c.body_ = nullptr;
  }
  // The flag must match what was counted when the collider was added, or the count be adjusted in
  // between, since OverlapPass does nothing at zero.
  if (c.isTrigger()) --triggerCount_;
  const size_t at = c.listIndex_;
  // The last collider fills the gap, which makes removal constant time but does not preserve
  // order. Removing index 1 of 4 moves the one at 3 to 1; removing the last overwrites it with
  // itself and pops it.
  colliders_[at] = colliders_.back();
  colliders_[at]->listIndex_ = at;
  colliders_.pop_back();
  c.inScene_ = false;
}

// Moves a collider between bodies, null being the ground, and rebuilds its fixtures in any case.
// The old body's mass is updated here, the new one's at the end of BuildFixtures.
void PhysicsScene2D::AttachCollider(Collider2D& c, Rigidbody2D* body) {
  if (c.body_ != body) {
    DestroyFixtures(c);
    if (c.body_) {
      auto& list = c.body_->colliders_;
      list.erase(std::remove(list.begin(), list.end(), &c), list.end());
      c.body_->ApplyMass();
    }
    c.body_ = body;
    if (body) {
      auto& list = body->colliders_;
      // Keeps each body's colliders in creation order, whatever order they were attached in.
      auto at = std::upper_bound(list.begin(), list.end(), &c, [](const Collider2D* x, const Collider2D* y) {
        return x->creationOrder() < y->creationOrder();
      });
      list.insert(at, &c);
    }
  }
  BuildFixtures(c);
}

void PhysicsScene2D::RebuildCollider(Collider2D& c) {
  if (!c.inScene_) return;
  BuildFixtures(c);
}

void PhysicsScene2D::DestroyFixtures(Collider2D& c) {
  // Asks the fixture for its body, so this works whatever body_ holds at the time. Box2D ends the
  // fixture's touching contacts here, which lowers the pair counts through EndContact.
  for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
  c.fixtures_.clear();
}

void PhysicsScene2D::BuildFixtures(Collider2D& c) {
  DestroyFixtures(c);
  b2Body* target = c.body_ ? c.body_->body_ : impl_->ground;
  const Transform* t = c.transform();
  const detail::Pose2D own = detail::PoseOf(*t);
  const detail::Pose2D rel = c.body_ ? detail::Relative(detail::PoseOf(*c.body_->transform()), own) : own;
  const Vector3 scale = t->lossyScale();
  // Recorded before the range check, so CheckCollider compares with the last attempt even when
  // that produced no shape.
  c.builtX_ = rel.x;
  c.builtY_ = rel.y;
  c.builtAngle_ = rel.angle;
  c.builtScaleX_ = scale.x;
  c.builtScaleY_ = scale.y;
  if (!detail::InRange(rel.x) || !detail::InRange(rel.y) || !detail::Finite(rel.angle) ||
      !detail::InRange(scale.x) || !detail::InRange(scale.y)) {
    // Warns on entering the bad state rather than at each rebuild; a later good build clears
    // lastProblem_.
    if (c.lastProblem_.empty()) Log::Warning("The collider's pose is not finite; it has no shape.", &c);
    c.lastProblem_ = "pose";
    // The old fixtures are already gone, so the body's mass has to follow even though nothing
    // replaces them.
    if (c.body_) c.body_->ApplyMass();
    return;
  }
  thread_local std::vector<detail::ShapePiece2D> pieces;
  std::string problem;
  c.MakePieces({scale.x, scale.y}, pieces, problem);
  if (!problem.empty()) {
    if (problem != c.lastProblem_) Log::Warning(problem, &c);
  }
  c.lastProblem_ = std::move(problem);
  const float ar = rel.angle * Mathf::Deg2Rad;
  const float cs = static_cast<float>(std::cos(static_cast<double>(ar)));
  const float sn = static_cast<float>(std::sin(static_cast<double>(ar)));
  // Turns, then shifts, from collider space to body space: with rel at (2, 1) turned 90 degrees,
  // the point (1, 0) lands at (2, 2).
  auto place = [&](Vector2 p) { return b2Vec2(cs * p.x - sn * p.y + rel.x, sn * p.x + cs * p.y + rel.y); };
  b2FixtureDef fd;
  // With zero density the fixtures give Box2D no mass of their own; ApplyMass is called once they
  // are in place.
  fd.density = 0.f;
  // Friction and bounciness are copied into the fixture, so later material changes show only after
  // a rebuild.
  fd.friction = c.friction();
  fd.restitution = c.bounciness();
  fd.isSensor = c.isTrigger();
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  for (const detail::ShapePiece2D& piece : pieces) {
    switch (piece.kind) {
      case detail::ShapePiece2D::Kind::Circle: {
        const b2Vec2 centre = place(piece.points[0]);
        // Written as a negated comparison so that a NaN radius is refused too. A refused piece is
        // left out and the others are still built.
        if (!(piece.radius >= detail::kMinRadius) || !detail::InRange(piece.radius) ||
            !detail::InRange(Vector2{centre.x, centre.y}, 2.f * detail::kMaxCoordinate))
          break;
        b2CircleShape shape;
        shape.m_p = centre;
        shape.m_radius = piece.radius;
        fd.shape = &shape;
        c.fixtures_.push_back(target->CreateFixture(&fd));
        break;
      }
      case detail::ShapePiece2D::Kind::Polygon: {
        std::array<Vector2, 8> placed{};
        for (int i = 0; i < piece.count; ++i) {
          const b2Vec2 q = place(piece.points[static_cast<size_t>(i)]);
          placed[static_cast<size_t>(i)] = {q.x, q.y};
        }
        std::array<Vector2, 8> hull{};
        int m = 0;
        // Box2D's polygon setup asserts on degenerate input, so the hull is checked first and the
        // piece dropped on failure. The arrays hold 8 points, Box2D's usual polygon limit, and
        // piece.count must not exceed that.
        if (!detail::SafeConvex(placed.data(), piece.count, hull.data(), m)) break;
        b2Vec2 v[8];
        for (int i = 0; i < m; ++i) v[i].Set(hull[static_cast<size_t>(i)].x, hull[static_cast<size_t>(i)].y);
        b2PolygonShape shape;
        shape.Set(v, m);
        fd.shape = &shape;
        c.fixtures_.push_back(target->CreateFixture(&fd));
        break;
      }
      case detail::ShapePiece2D::Kind::Edge: {
        const b2Vec2 a = place(piece.points[0]);
        const b2Vec2 b = place(piece.points[1]);
        if (!detail::InRange(Vector2{a.x, a.y}, 2.f * detail::kMaxCoordinate) ||
            !detail::InRange(Vector2{b.x, b.y}, 2.f * detail::kMaxCoordinate))
          break;
        if (!(b2DistanceSquared(a, b) > detail::kMinEdgeLength * detail::kMinEdgeLength)) break;
        b2EdgeShape shape;
        shape.SetTwoSided(a, b);
        fd.shape = &shape;
        c.fixtures_.push_back(target->CreateFixture(&fd));
        break;
      }
    }
  }
  if (c.body_) c.body_->ApplyMass();
  findContacts_ = true;
}

void PhysicsScene2D::CheckCollider(Collider2D& c) {
  Rigidbody2D* want = ResolveBody(c);
  if (want != c.body_) {
    AttachCollider(c, want);
    return;
  }
  const Transform* t = c.transform();
  const detail::Pose2D own = detail::PoseOf(*t);
  // Measured relative to the body, so a collider carried along by its body looks unchanged and
  // keeps its fixtures and contacts.
  const detail::Pose2D rel = c.body_ ? detail::Relative(detail::PoseOf(*c.body_->transform()), own) : own;
  const Vector3 scale = t->lossyScale();
  // Position and angle allow for rounding in the relative pose; scale is compared exactly.
  if (Near(rel.x, c.builtX_, kPoseTolerance) && Near(rel.y, c.builtY_, kPoseTolerance) &&
      Near(rel.angle, c.builtAngle_, kAngleTolerance) && scale.x == c.builtScaleX_ &&
      scale.y == c.builtScaleY_)
    return;
  BuildFixtures(c);
}

void PhysicsScene2D::Refilter(Collider2D& c) {
  // Box2D flags the existing contacts for a new filter check and touches the proxies, so pairs
  // that are now allowed can be found.
  for (b2Fixture* f : c.fixtures_) f->Refilter();
  findContacts_ = true;
}

void PhysicsScene2D::BreakPairs(const Collider2D& c) { impl_->BreakPairs(c); }

// ---------------------------------------------------------------- joints

void PhysicsScene2D::AddJoint(Joint2D& j) {
  j.scene_ = this;
  // The joint is listed even if it cannot be built yet, so that Sync can try again.
  if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end()) joints_.push_back(&j);
  TryCreateJoint(j);
}

void PhysicsScene2D::RemoveJoint(Joint2D& j) {
  if (j.joint_) {
    impl_->sim.DestroyJoint(j.joint_);
    j.joint_ = nullptr;
  }
  joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end());
}

void PhysicsScene2D::TryCreateJoint(Joint2D& j) {
  if (j.joint_ || !j.isActiveAndEnabled()) return;
  Rigidbody2D* own = j.GetComponent<Rigidbody2D>().get();
  if (!own || !own->body_) {
    // Warns once about a missing component. A component whose body does not exist yet is a normal
    // wait: AddBody sets jointsPending_.
    if (!own && !j.warned_) {
      Log::Warning("A joint needs a Rigidbody2D on its own object.", &j);
      j.warned_ = true;
    }
    return;
  }
  Rigidbody2D* other = nullptr;
  if (const Ref<Rigidbody2D>& connected = j.connectedBody()) {
    other = connected.get();
    if (other == own) {
      if (!j.warned_) Log::Warning("A joint cannot connect a body to itself.", &j);
      j.warned_ = true;
      return;
    }
    if (!other->body_) return;  // waits for the connected body
  }
  j.joint_ = j.Create(*this, *own, other);
  findContacts_ = true;
}

// ---------------------------------------------------------------- sync and step

void PhysicsScene2D::Sync() {
  // Box2D's world is locked while it steps and must not be changed from a callback.
  if (inStep_) return;
  if (jointsPending_) {
    // Cleared before the loop, so a request raised while joints are being made survives until the
    // next Sync. Joints come before the clock check because they can be pending without any scene
    // change.
    jointsPending_ = false;
    for (size_t i = 0; i < joints_.size(); ++i) TryCreateJoint(*joints_[i]);
  }
  if (SceneChangeClock() == syncedClock_) return;
  // Bodies go first, so fixtures rebuilt below are created on bodies already at their new pose.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D* rb = bodies_[i];
    if (rb->transform()->poseStamp() > syncedClock_) PushBodyPose(*rb);
  }
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D* c = colliders_[i];
    if (c->transform()->poseStamp() > syncedClock_) CheckCollider(*c);
    if (c->sceneObject()->layerStamp() > syncedClock_) Refilter(*c);
  }
  syncedClock_ = SceneChangeClock();
}

void PhysicsScene2D::Step() {
  Sync();
  if (findContacts_) {
    // New pairs are otherwise found only after the solver: look now so they touch this step.
    const_cast<b2ContactManager&>(impl_->sim.GetContactManager()).FindNewContacts();
    findContacts_ = false;
  }
  const float dt = world_.clocks().fixedDeltaTime;
  inStep_ = true;
  impl_->sim.Step(dt, kVelocityIterations, kPositionIterations);
  inStep_ = false;
  WriteBack();
  impl_->OverlapPass();
}

void PhysicsScene2D::WriteBack() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D* rb = bodies_[i];
    const b2Body* b = rb->body_;
    // Bodies that do not move by simulation are skipped, which leaves their transforms unstamped.
    if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
    const b2Vec2 p = b->GetPosition();
    const float angle = b->GetAngle() * Mathf::Rad2Deg;
    Transform* t = rb->transform();
    if (p.x != rb->writtenX_ || p.y != rb->writtenY_) {
      // Position and rotation are written separately and only on change, so a body that merely
      // slides keeps its rotation untouched.
      t->SetPosition({p.x, p.y, rb->keptZ_});
      rb->writtenX_ = p.x;
      rb->writtenY_ = p.y;
    }
    if (angle != rb->writtenAngle_) {
      t->SetRotation(TurnedAboutZ(rb->keptEulerX_, rb->keptEulerY_, angle));
      rb->writtenAngle_ = angle;
    }
  }
  // The scene's own writes are no changes to push.
  syncedClock_ = SceneChangeClock();
}

// ---------------------------------------------------------------- contacts

namespace {

// Tells the shared delivery code how to call 2D callbacks. The index k is 0 for begin, 1 for stay
// and 2 for end, and both tables must keep that order.
struct Steps2D {
  using Overlap = Overlap2D;
  using Hit = Hit2D;
  static constexpr Step kHit[3] = {Step::HitBegin, Step::HitStay, Step::HitEnd};
  static constexpr Step kOverlap[3] = {Step::OverlapBegin, Step::OverlapStay, Step::OverlapEnd};
  static void Call(Component* c, int k, const Overlap2D& o) {
    if (k == 0)
      c->OnOverlapBegin(o);
    else if (k == 1)
      c->OnOverlapStay(o);
    else
      c->OnOverlapEnd(o);
  }
  static void Call(Component* c, int k, const Hit2D& h) {
    if (k == 0)
      c->OnHitBegin(h);
    else if (k == 1)
      c->OnHitStay(h);
    else
      c->OnHitEnd(h);
  }
  template <class Pair>
  static void FillHit(Hit2D& h, const Pair& p, bool onA) {
    h.point = p.point;
    // Stored values are as seen from A, so the other side gets them negated: a normal of (0, 1)
    // for A reads (0, -1) for B.
    h.normal = onA ? p.normal : Vector2{-p.normal.x, -p.normal.y};
    h.relativeVelocity = onA ? p.relativeVelocity : Vector2{-p.relativeVelocity.x, -p.relativeVelocity.y};
    h.contactCount = p.contactCount;
  }
};

}  // namespace

void PhysicsScene2D::Dispatch() {
  // The diff comes first, as it settles which pairs began, stayed or ended; delivery then makes
  // the calls. The lambda tells it which body a collider belongs to, null for the ground.
  detail::DiffContacts(*impl_, [](const Collider2D& c) { return c.body_; });
  detail::DeliverContacts<Steps2D>(*impl_);
}

}  // namespace eng
