#pragma once
// eng::Physics2D: queries and settings of the current world's 2D physics (World::Current()).
//
// Queries see the world as game code left it: pose, layer and shape changes are pushed into the
// simulation first. They skip triggers unless queriesHitTriggers, and filter by a layer mask
// (default: every layer but 2, "Ignore Raycast"). Directions are normalised; a zero direction or
// a distance <= 0 casts nothing; kUnlimited (also any larger or infinite distance) stands for
// 100 km. A query that starts inside a collider reports it at the origin (distance 0, normal
// −direction) while queriesStartInColliders is on (the default), and skips it when off; edges
// have no inside and are reported as plain hits either way. All-hit results are ordered by
// distance; buffer overlaps fill the caller's buffer in collider creation order and return the
// count written. Non-finite arguments raise eng::ArgumentError.
//
// Layers: a 32 × 32 collision matrix (every pair collides in a new world) and pair ignores
// decide which colliders make contacts; changes take effect at the next step (pairs touching
// now end at the next dispatch).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/detail/QueryDefaults.h"
#include "engine/physics/fwd.h"

namespace eng {

struct Physics2D : detail::QueryDefaults {
  // --- settings of the current world ---
  [[nodiscard]] static Vector2 gravity();
  static void SetGravity(Vector2 gravity);
  [[nodiscard]] static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  [[nodiscard]] static bool queriesStartInColliders();
  static void SetQueriesStartInColliders(bool report);

  // --- layers and pairs ---
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  [[nodiscard]] static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Kept while both colliders exist (also while disabled).
  static void IgnoreCollision(const Ref<Collider2D>& collider1, const Ref<Collider2D>& collider2,
                              bool ignore = true);
  [[nodiscard]] static bool GetIgnoreCollision(const Ref<Collider2D>& collider1,
                                               const Ref<Collider2D>& collider2);

  // --- casts ---
  [[nodiscard]] static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kUnlimited,
                                            int32_t layerMask = DefaultRaycastLayers);
  [[nodiscard]] static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                            float distance = kUnlimited,
                                                            int32_t layerMask = DefaultRaycastLayers);
  // A box of `size` turned by `angle` degrees, swept from `origin`.
  [[nodiscard]] static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                            float distance = kUnlimited,
                                            int32_t layerMask = DefaultRaycastLayers);
  [[nodiscard]] static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction,
                                               float distance = kUnlimited,
                                               int32_t layerMask = DefaultRaycastLayers);

  // --- overlaps: the first collider in creation order, or into a buffer ---
  [[nodiscard]] static Ref<Collider2D> OverlapPoint(Vector2 point, int32_t layerMask = DefaultRaycastLayers);
  [[nodiscard]] static Ref<Collider2D> OverlapCircle(Vector2 point, float radius,
                                                     int32_t layerMask = DefaultRaycastLayers);
  [[nodiscard]] static Ref<Collider2D> OverlapBox(Vector2 point, Vector2 size, float angle,
                                                  int32_t layerMask = DefaultRaycastLayers);
  static int OverlapPoint(Vector2 point, std::span<Ref<Collider2D>> results,
                          int32_t layerMask = DefaultRaycastLayers);
  static int OverlapCircle(Vector2 point, float radius, std::span<Ref<Collider2D>> results,
                           int32_t layerMask = DefaultRaycastLayers);
  static int OverlapBox(Vector2 point, Vector2 size, float angle, std::span<Ref<Collider2D>> results,
                        int32_t layerMask = DefaultRaycastLayers);
};

}  // namespace eng
