#pragma once
// eng::PhysicsScene3D: the 3D simulation of one world (a world service, World::Service), behind
// the body and collider components and the Physics facade. Game code does not call it.
//
// Each physics step (Phase::PhysicsSimulation, after the 2D step): shapes follow the transforms,
// the awake non-kinematic bodies integrate, and the touching collider pairs are found again. At
// Phase::PhysicsContacts, after the 2D contacts, the set of touching pairs is diffed into the 3D
// contact steps by the rules of the 2D layer: solid pairs need a dynamic body on one side or
// bodies on both (nothing pushes here, so two kinematic bodies report their hits), trigger pairs a
// body of any type on one side; colliders of one body never pair; the 3D layer matrix filters.
// Structural changes made inside contact steps take effect at the next step or query.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/fwd.h"

namespace eng {

class World;

class PhysicsScene3D {
 public:
  // Order of the 3D hooks among those of their phases: after the 2D ones (order 0).
  static constexpr int kHookOrder = 100;

  explicit PhysicsScene3D(World& world);
  ~PhysicsScene3D();
  PhysicsScene3D(const PhysicsScene3D&) = delete;
  PhysicsScene3D& operator=(const PhysicsScene3D&) = delete;

  // The scene of the current world (World::Require).
  [[nodiscard]] static PhysicsScene3D& Current();

  // --- membership (the components call these from their steps) ---
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // The definition changed: rebuild the shape before the next step or query.
  void ColliderChanged(Collider& collider);
  // The pairs of the collider end at the next dispatch (and begin again if still touching).
  void BreakPairs(const Collider& collider);

  // Brings shapes and body links up to the transforms game code wrote (before steps and queries).
  void Sync();
  // Colliders in the scene, in no particular order.
  [[nodiscard]] const std::vector<Collider*>& colliders() const { return colliders_; }
  // Whether a collider of the scene has a shape as of the last Sync (no sync of its own).
  [[nodiscard]] static bool HasShape(const Collider& collider);
  // Whether the layers of the two colliders' objects collide in the 3D matrix.
  [[nodiscard]] static bool LayersCollide(const Collider& a, const Collider& b);
  // Distance from `point` to the nearest collider of the body; `fallback` when it has none.
  [[nodiscard]] float DistanceToBody(const Rigidbody& body, Vector3 point, float fallback);

 private:
  struct Impl;

  void Step();
  void Integrate(float dt);
  void FindPairs();
  void Dispatch();
  void Rebuild(Collider& collider);
  [[nodiscard]] Rigidbody* ResolveBody(const Collider& collider) const;

  World& world_;
  std::unique_ptr<Impl> impl_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  uint64_t syncedClock_ = 0;
  int hooks_[2] = {0, 0};
  bool dirty_ = false;        // a collider's definition changed since the last sync
  bool bodiesMoved_ = false;  // bodies came or went: every collider looks for its body again
};

}  // namespace eng
