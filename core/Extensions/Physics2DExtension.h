#pragma once
// Jump speed and height of a 2D body under the 2D gravity (its y, g2) times the body's gravity
// scale s. A body that does not fall (g2 s >= 0) gives NaN or infinity, by IEEE.
namespace eng {
class Rigidbody2D;
}

namespace vexa::Physics2DExtension {

// √(−2 g2 s h): the upward speed that reaches targetHeight.
[[nodiscard]] float GetForceForHeight(const eng::Rigidbody2D& rigidbody2D, float targetHeight);
// force² / (−2 g2 s)
[[nodiscard]] float GetHeightByForce(const eng::Rigidbody2D& rigidbody2D, float force);
// The same as GetForceForHeight.
[[nodiscard]] float GetRigidbody2DForceForHeight(const eng::Rigidbody2D& rigidbody2D, float targetHeight);

}  // namespace vexa::Physics2DExtension
