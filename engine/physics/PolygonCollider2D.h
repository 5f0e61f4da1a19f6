#pragma once
// eng::PolygonCollider2D: a closed path of `points` (either winding). The path is kept as
// given; the simulation uses convex pieces of at most eight corners cut from it (a concave or
// longer path is split). A self-crossing path, or one with fewer than three distinct points,
// leaves the collider without shape and logs a warning. See Collider2D.
#include <vector>

#include "engine/content/HandleType.h"
#include "engine/meta/Describer.h"
#include "engine/physics/Collider2D.h"

namespace eng {

class PolygonCollider2D final : public ColliderOf<PolygonCollider2D> {
 public:
  struct Def {
    Vector2 offset{};
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    bool isTrigger = false;
    Ref<PhysicsMaterial2D> sharedMaterial{};

    static void DescribeType(meta::Describer<Def>& d) {
      d.Name("PolygonCollider2D+Def")
          .ENG_FIELD(offset)
          .ENG_FIELD(points)
          .ENG_FIELD(isTrigger)
          .ENG_FIELD(sharedMaterial);
    }
  };

  PolygonCollider2D() = default;
  explicit PolygonCollider2D(const Def& d) : def(d) {}

  Def def;
  ENG_STORED(PolygonCollider2D, ColliderOf<PolygonCollider2D>, def)

  [[nodiscard]] const std::vector<Vector2>& points() const { return def.points; }
  void SetPoints(std::vector<Vector2> points);
  [[nodiscard]] int pathCount() const { return 1; }
  [[nodiscard]] const std::vector<Vector2>& GetPath(int index) const;

 protected:
  void BuildPieces(Vector2 scale, std::vector<detail::ShapePiece2D>& out,
                   std::string& problem) const override;
};

}  // namespace eng
