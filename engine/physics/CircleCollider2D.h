#pragma once
// eng::CircleCollider2D: a circle of `radius` around `offset`; the radius is scaled by the
// larger of the object's |x| and |y| scale (see Collider2D).
#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D final : public ColliderOf<CircleCollider2D> {
 public:
  struct Def {
    Vector2 offset{};
    float radius = 0.5f;
    bool isTrigger = false;
    Ref<PhysicsMaterial2D> sharedMaterial{};
  };

  CircleCollider2D() = default;
  explicit CircleCollider2D(const Def& d) : def(d) {}

  Def def;
  ENG_STORED(CircleCollider2D, def)

  [[nodiscard]] float radius() const { return def.radius; }
  void SetRadius(float radius);

 protected:
  void BuildPieces(Vector2 scale, std::vector<detail::ShapePiece2D>& out,
                   std::string& problem) const override;
};

}  // namespace eng
