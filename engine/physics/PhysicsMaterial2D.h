#pragma once
// eng::PhysicsMaterial2D: surface values shared by the colliders that name it (a data asset, so
// many colliders hold one and game code reads its name, as the ship's collision sounds do).
// Colliders read it when their fixtures are built: after changing a material in place, assign it
// again (Collider2D::SetSharedMaterial) for colliders that already use it.
#include "engine/scene/DataAsset.h"

namespace eng {

class PhysicsMaterial2D final : public DataAsset {
 public:
  // Tuned defaults of a collider without a material.
  static constexpr float kDefaultFriction = 0.4f;
  static constexpr float kDefaultBounciness = 0.f;

  PhysicsMaterial2D() = default;
  // Negative or non-finite values are read as the defaults.
  float friction = kDefaultFriction;
  // 0 (no bounce) .. 1 (full bounce); clamped when read.
  float bounciness = kDefaultBounciness;
};

}  // namespace eng
