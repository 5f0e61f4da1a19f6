#pragma once
// eng::Physics: settings and queries of the 3D physics.
//
// Settings are process-wide (not per world): gravity, default (0, -9.81, 0); a 32 × 32 layer
// collision matrix in which every pair collides until switched off (changes take effect at the
// next step: pairs touching now end at the next dispatch); whether queries hit triggers (off by
// default) and whether a ray that starts inside a collider reports it (on by default: distance 0,
// the origin as point, normal −direction). Non-finite gravity and layers outside 0..31 raise
// eng::ArgumentError on set; reading an out-of-range pair gives false, as in 2D.
//
// Queries run on the current world's colliders as game code left them, filtered by a layer mask
// (default: every layer but 2, "Ignore Raycast"). Directions are normalised; a zero direction or
// a distance <= 0 casts nothing; kUnlimited (also any larger or infinite distance) stands for
// 100 km. All-hit results are ordered by distance (ties by collider creation order); overlaps by
// collider creation order. Non-finite arguments raise eng::ArgumentError.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/detail/QueryDefaults.h"
#include "engine/physics/fwd.h"
#include "engine/scene/Ref.h"

namespace eng {

class SceneObject;
class Transform;

// The result of a 3D ray cast: what it hit, where and how far along the ray.
struct RaycastHit {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's body, absent when it has none
  Vector3 point;             // world
  Vector3 normal;            // surface normal at the point (−direction for a start inside)
  float distance = 0.f;      // along the direction, metres

  [[nodiscard]] SceneObject* sceneObject() const;
  [[nodiscard]] Transform* transform() const;
  explicit operator bool() const { return static_cast<bool>(collider); }
};

struct Physics : detail::QueryDefaults {
  [[nodiscard]] static Vector3 gravity();
  static void SetGravity(Vector3 gravity);
  [[nodiscard]] static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  [[nodiscard]] static bool queriesStartInColliders();
  static void SetQueriesStartInColliders(bool report);

  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  [[nodiscard]] static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // --- queries of the current world ---
  // Whether the ray hits anything; the nearest hit into `hit` (cleared on a miss).
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kUnlimited,
                      int32_t layerMask = DefaultRaycastLayers);
  [[nodiscard]] static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kUnlimited,
                                    int32_t layerMask = DefaultRaycastLayers);
  [[nodiscard]] static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                                          float maxDistance = kUnlimited,
                                                          int32_t layerMask = DefaultRaycastLayers);
  // Colliders touching the sphere, into `results` (cleared first); returns their count.
  static int OverlapSphere(Vector3 position, float radius, std::vector<Ref<Collider>>& results,
                           int32_t layerMask = DefaultRaycastLayers);

  // Back to the defaults above (tests).
  static void ResetSettings();
};

}  // namespace eng
