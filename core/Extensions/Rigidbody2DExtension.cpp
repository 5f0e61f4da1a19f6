/*
 * Pushes a 2D body away from a point with a force that fades linearly with distance; the short
 * overload supplies the body's own position.
 */
#include "core/Extensions/Rigidbody2DExtension.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Transform.h"

namespace vexa::Rigidbody2DExtension {

void AddExplosionForce(eng::Rigidbody2D& body, eng::Vector3 targetPosition, float explosionForce,
                       eng::Vector3 explosionPosition, float explosionRadius) {
  const eng::Vector3 d = targetPosition - explosionPosition;
  const float dist = d.magnitude();
  // Avoids dividing by a zero distance.
  const eng::Vector3 n = dist > 1e-5f ? d / dist : eng::Vector3{};
  // Distance 5 with radius 10 gives 0.5. The radius must not be zero.
  const float factor = 1.f - dist / explosionRadius;
  body.AddForce(eng::Vector2(n.x * explosionForce * factor, n.y * explosionForce * factor));
}

void AddExplosionForce(eng::Rigidbody2D& body, float explosionForce, eng::Vector3 explosionPosition,
                       float explosionRadius) {
  AddExplosionForce(body, body.transform()->position(), explosionForce, explosionPosition, explosionRadius);
}

}  // namespace vexa::Rigidbody2DExtension
