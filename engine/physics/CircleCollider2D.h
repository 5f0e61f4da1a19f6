#pragma once
// eng::CircleCollider2D: a circle of `radius` around `offset`; the radius is scaled by the
// larger of the object's |x| and |y| scale (see Collider2D).
#include "engine/content/HandleType.h"
#include "engine/meta/Describer.h"
#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D final : public ColliderOf<CircleCollider2D> {
 public:
  struct Def {
    Vector2 offset{};
    float radius = 0.5f;
    bool isTrigger = false;
    Ref<PhysicsMaterial2D> sharedMaterial{};

    static void DescribeType(meta::Describer<Def>& d) {
      d.Name("CircleCollider2D+Def")
          .ENG_FIELD(offset)
          .ENG_FIELD(radius)
          .ENG_FIELD(isTrigger)
          .ENG_FIELD(sharedMaterial);
    }
  };

  CircleCollider2D() = default;
  explicit CircleCollider2D(const Def& d) : def(d) {}

  Def def;
  ENG_STORED(CircleCollider2D, ColliderOf<CircleCollider2D>, def)

  [[nodiscard]] float radius() const { return def.radius; }
  void SetRadius(float radius);

 protected:
  void BuildPieces(Vector2 scale, std::vector<detail::ShapePiece2D>& out,
                   std::string& problem) const override;
};

}  // namespace eng
