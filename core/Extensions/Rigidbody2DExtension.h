#pragma once
// An explosion push on a 2D body with linear fall-off.
#include "engine/math/Vector3.h"

namespace eng {
class Rigidbody2D;
}

namespace vexa::Rigidbody2DExtension {

// Adds, as a continuous force, n × explosionForce × (1 − d / explosionRadius) in x and y, where
// d is the 3D distance from explosionPosition to targetPosition and n its direction (zero within
// 1e-5: no push at the explosion's own position). The factor is not clamped: a body beyond the
// radius is pulled towards the explosion.
void AddExplosionForce(eng::Rigidbody2D& body, eng::Vector3 targetPosition, float explosionForce,
                       eng::Vector3 explosionPosition, float explosionRadius);
// The same with targetPosition = the body's world position.
void AddExplosionForce(eng::Rigidbody2D& body, float explosionForce, eng::Vector3 explosionPosition,
                       float explosionRadius);

}  // namespace vexa::Rigidbody2DExtension
