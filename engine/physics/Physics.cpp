/*
 * Answers ray and sphere queries on the 3D colliders of the current scene and holds the
 * process-wide settings that filter them. Each query checks its arguments, syncs the scene so
 * shapes match the present state, and then walks the full collider list, skipping those without a
 * shape or refused by Passes. Both ray queries share EachHit, which hands over hits in no set
 * order; the callers pick or sort them with creation order as the tie-break, so results do not
 * depend on the order of the list.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene3D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes3D.h"
#include "engine/scene/SceneObject.h"

namespace eng {
namespace {

constexpr Vector3 kDefaultGravity{0.f, -9.81f, 0.f};

struct Settings {
  Vector3 gravity = kDefaultGravity;
  // Bit j of masks[i]: layers i and j collide.
  std::array<uint32_t, 32> masks = [] {
    // All bits start set, so every pair of layers collides until IgnoreLayerCollision clears it.
    std::array<uint32_t, 32> m{};
    m.fill(~0u);
    return m;
  }();
  bool queriesHitTriggers = false;
  bool queriesStartInColliders = true;
};

Settings& S() {
  // Built on first use, so other static initialisers can call Physics without depending on
  // initialisation order.
  static Settings s;
  return s;
}

bool InRange(int layer) { return layer >= 0 && layer <= 31; }

constexpr float kAnyFinite = std::numeric_limits<float>::max();

// A cast's direction (normalised) and length; false when it casts nothing.
bool Cast(Vector3 origin, Vector3& direction, float& maxDistance) {
  detail::RequireInRange(origin, "origin", kAnyFinite);
  detail::RequireInRange(direction, "direction", kAnyFinite);
  // Only NaN differs from itself. Infinity passes this test and is cut to kUnlimited below.
  if (maxDistance != maxDistance)
    throw ArgumentError("The value of 'maxDistance' must be a number.", "maxDistance");
  if (!(maxDistance > 0.f)) return false;
  maxDistance = std::min(maxDistance, Physics::kUnlimited);
  const float length = direction.magnitude();
  // Too short a direction cannot be normalised reliably, so it casts nothing. Past this point the
  // direction has length 1, which makes hit distances metres along the ray.
  if (!(length > Vector3::kEpsilon)) return false;
  direction = direction / length;
  return true;
}

bool Passes(const Collider* c, int32_t mask) {
  if (c->isTrigger() && !S().queriesHitTriggers) return false;
  // The mask is read as unsigned so that layer 31, the sign bit of an int32_t, tests like the
  // others. Layer 3 tests bit value 8.
  return (static_cast<uint32_t>(mask) & (1u << c->sceneObject()->layer())) != 0;
}

// Every hit of the ray, unordered.
template <class F>
void EachHit(Vector3 origin, Vector3 direction, float maxDistance, int32_t mask, F&& f) {
  if (!Cast(origin, direction, maxDistance)) return;
  PhysicsScene3D& scene = PhysicsScene3D::Current();
  scene.Sync();
  for (Collider* c : scene.colliders()) {
    if (!PhysicsScene3D::HasShape(*c) || !Passes(c, mask)) continue;
    detail::RayHit3D r;
    if (!detail::RayCast(c->shape(), origin, direction, maxDistance, r)) continue;
    // Dropping the collider here removes it from this cast altogether, so a ray starting inside it
    // does not report its far wall either.
    if (r.inside && !S().queriesStartInColliders) continue;
    RaycastHit hit;
    hit.collider = Ref<Collider>(c);
    hit.rigidbody = c->attachedRigidbody();
    hit.point = origin + direction * r.distance;
    hit.normal = r.normal;
    hit.distance = r.distance;
    f(hit, *c);
  }
}

}  // namespace

SceneObject* RaycastHit::sceneObject() const { return collider ? collider->sceneObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

Vector3 Physics::gravity() { return S().gravity; }

void Physics::SetGravity(Vector3 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z))
    throw ArgumentError("Gravity must be finite.", "gravity");
  S().gravity = gravity;
}

bool Physics::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { S().queriesHitTriggers = hit; }
bool Physics::queriesStartInColliders() { return S().queriesStartInColliders; }
void Physics::SetQueriesStartInColliders(bool report) { S().queriesStartInColliders = report; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // When both layers are out of range the error names layer1.
  if (!InRange(layer1) || !InRange(layer2))
    throw ArgumentError("Layers must be in the range 0 to 31.", InRange(layer1) ? "layer2" : "layer1");
  auto& m = S().masks;
  if (ignore) {
    // Both rows change together, which keeps the matrix symmetric. Ignoring layers 3 and 5 clears
    // bit 5 of row 3 and bit 3 of row 5, so GetIgnoreLayerCollision needs to read just one row.
    m[layer1] &= ~(1u << layer2);
    m[layer2] &= ~(1u << layer1);
  } else {
    m[layer1] |= 1u << layer2;
    m[layer2] |= 1u << layer1;
  }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (!InRange(layer1) || !InRange(layer2)) return false;
  return (S().masks[layer1] & (1u << layer2)) == 0;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask) {
  hit = RaycastHit{};
  uint64_t bestOrder = 0;
  EachHit(origin, direction, maxDistance, layerMask, [&](const RaycastHit& h, const Collider& c) {
    // An empty hit takes the first candidate. After that a nearer one wins, and at equal distance
    // the collider created earlier.
    if (!hit || h.distance < hit.distance || (h.distance == hit.distance && c.creationOrder() < bestOrder)) {
      hit = h;
      bestOrder = c.creationOrder();
    }
  });
  return static_cast<bool>(hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int32_t layerMask) {
  // The creation order travels beside each hit because RaycastHit does not carry it and the sort
  // needs it for ties.
  std::vector<std::pair<uint64_t, RaycastHit>> found;
  EachHit(origin, direction, maxDistance, layerMask,
          [&](const RaycastHit& h, const Collider& c) { found.emplace_back(c.creationOrder(), h); });
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
    return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first < y.first;
  });
  std::vector<RaycastHit> out;
  out.reserve(found.size());
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

int Physics::OverlapSphere(Vector3 position, float radius, std::vector<Ref<Collider>>& results,
                           int32_t layerMask) {
  detail::RequireInRange(position, "position", kAnyFinite);
  detail::RequireInRange(radius, "radius", kAnyFinite);
  // Cleared after the argument checks but before the radius test: an error leaves the caller's
  // list as it was, while a negative radius empties it.
  results.clear();
  if (radius < 0.f) return 0;
  PhysicsScene3D& scene = PhysicsScene3D::Current();
  scene.Sync();
  const detail::Shape3D probe = detail::PointShape(position, radius);
  for (Collider* c : scene.colliders()) {
    if (!PhysicsScene3D::HasShape(*c) || !Passes(c, layerMask)) continue;
    // The bounds test spares most of the costlier distance work. A gap of exactly 0 counts, so
    // shapes that just touch are reported.
    if (detail::BoundsOverlap(probe, c->shape()) && detail::ConvexDistance(probe, c->shape()).gap <= 0.f)
      results.emplace_back(c);
  }
  std::sort(results.begin(), results.end(), [](const Ref<Collider>& x, const Ref<Collider>& y) {
    return x->creationOrder() < y->creationOrder();
  });
  return static_cast<int>(results.size());
}

void Physics::ResetSettings() { S() = Settings{}; }

}  // namespace eng
