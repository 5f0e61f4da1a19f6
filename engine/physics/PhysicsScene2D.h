#pragma once
// eng::PhysicsScene2D: the 2D simulation of one world (a world service, World::Service), behind
// the body, collider and joint components and the Physics2D facade. Game code does not call it.
//
// Each physics step (Phase::PhysicsSimulation): pose, layer and shape changes are pushed into the
// simulation, the simulation steps (8 velocity and 3 position iterations), moved bodies write
// their poses back, and the engine's own overlap pass adds the trigger pairs the simulation never
// makes (kinematic or static bodies against triggers). At Phase::PhysicsContacts the engine's set
// of touching collider pairs is diffed into the contact steps, in the order the pairs first
// touched. Structural changes made inside contact steps take effect at the next step or query.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/fwd.h"

class b2World;
class b2Body;
class b2Joint;

namespace eng {

class World;

class PhysicsScene2D {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit PhysicsScene2D(World& world);
  ~PhysicsScene2D();
  PhysicsScene2D(const PhysicsScene2D&) = delete;
  PhysicsScene2D& operator=(const PhysicsScene2D&) = delete;

  // The scene of the current world (World::Require).
  [[nodiscard]] static PhysicsScene2D& Current();

  [[nodiscard]] World& world() const { return world_; }
  [[nodiscard]] b2World* simulation() const;
  // The static body that carries the colliders without a body.
  [[nodiscard]] b2Body* ground() const;

  // --- settings ---
  [[nodiscard]] Vector2 gravity() const;
  void SetGravity(Vector2 gravity);
  bool queriesHitTriggers = false;
  bool queriesStartInColliders = true;
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  [[nodiscard]] bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  void IgnorePair(Collider2D& a, Collider2D& b, bool ignore);
  [[nodiscard]] bool PairIgnored(const Collider2D& a, const Collider2D& b) const;
  // Layers, pair ignores and joints between the bodies allow a contact.
  [[nodiscard]] bool MayTouch(const Collider2D& a, const Collider2D& b) const;

  // --- membership (the components call these from their steps) ---
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  // Rebuilds the shape now (definition, material or trigger change).
  void RebuildCollider(Collider2D& collider);
  // The pairs of the collider end at the next dispatch (and begin again if still touching).
  void BreakPairs(const Collider2D& collider);
  void AddJoint(Joint2D& joint);
  void RemoveJoint(Joint2D& joint);
  // A body, fixture set or filter changed: look for new pairs before the next step.
  void ContactsChanged() { findContacts_ = true; }

  // Pushes every change game code made since the last sync (before each step and query).
  void Sync();
  // Colliders in the simulation, in no particular order.
  [[nodiscard]] const std::vector<Collider2D*>& colliders() const { return colliders_; }
  [[nodiscard]] bool inStep() const { return inStep_; }

 private:
  struct Impl;
  friend struct Impl;
  friend class Collider2D;

  void Step();
  void WriteBack();
  void Dispatch();
  void PushBodyPose(Rigidbody2D& body);
  void CheckCollider(Collider2D& collider);
  void AttachCollider(Collider2D& collider, Rigidbody2D* body);
  void BuildFixtures(Collider2D& collider);
  void DestroyFixtures(Collider2D& collider);
  void Refilter(Collider2D& collider);
  void TryCreateJoint(Joint2D& joint);
  [[nodiscard]] Rigidbody2D* ResolveBody(const Collider2D& collider) const;

  World& world_;
  std::unique_ptr<Impl> impl_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Joint2D*> joints_;
  uint64_t syncedClock_ = 0;
  uint32_t layerMasks_[32];
  int hooks_[2] = {0, 0};
  int listener_ = 0;
  int triggerCount_ = 0;
  bool inStep_ = false;
  bool findContacts_ = false;
  bool jointsPending_ = false;
};

}  // namespace eng
