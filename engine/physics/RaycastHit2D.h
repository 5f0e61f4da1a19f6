#pragma once
// eng::RaycastHit2D: the result of a 2D ray or shape cast. A miss has no collider, the point
// (0, 0) and tests false.
#include "engine/math/Vector2.h"
#include "engine/physics/fwd.h"
#include "engine/scene/Ref.h"

namespace eng {

class SceneObject;

struct RaycastHit2D {
  Ref<Collider2D> collider;
  Ref<Rigidbody2D> rigidbody;    // the collider's body, absent when it has none
  Ref<SceneObject> sceneObject;  // the collider's object
  Vector2 point;                 // world; the cast shape's contact point for casts
  Vector2 normal;                // surface normal at the point (−direction for a start inside)
  float distance = 0.f;          // along the direction, metres
  float fraction = 0.f;          // distance / the cast's length

  explicit operator bool() const { return static_cast<bool>(collider); }
};

}  // namespace eng
