#pragma once
// eng::EdgeCollider2D: an open chain of segments through `points`, solid from both sides and
// without an inside (a query starting on it reports it like any other hit). Segments shorter
// than 5 mm are skipped; fewer than two points leave it without shape. See Collider2D.
#include <vector>

#include "engine/content/HandleType.h"
#include "engine/meta/Describer.h"
#include "engine/physics/Collider2D.h"

namespace eng {

class EdgeCollider2D final : public ColliderOf<EdgeCollider2D> {
 public:
  struct Def {
    Vector2 offset{};
    std::vector<Vector2> points{{-0.5f, 0.f}, {0.5f, 0.f}};
    bool isTrigger = false;
    Ref<PhysicsMaterial2D> sharedMaterial{};

    static void DescribeType(meta::Describer<Def>& d) {
      d.Name("EdgeCollider2D+Def")
          .ENG_FIELD(offset)
          .ENG_FIELD(points)
          .ENG_FIELD(isTrigger)
          .ENG_FIELD(sharedMaterial);
    }
  };

  EdgeCollider2D() = default;
  explicit EdgeCollider2D(const Def& d) : def(d) {}

  Def def;
  ENG_STORED(EdgeCollider2D, ColliderOf<EdgeCollider2D>, def)

  [[nodiscard]] const std::vector<Vector2>& points() const { return def.points; }
  void SetPoints(std::vector<Vector2> points);
  [[nodiscard]] int pointCount() const { return static_cast<int>(def.points.size()); }

 protected:
  void BuildPieces(Vector2 scale, std::vector<detail::ShapePiece2D>& out,
                   std::string& problem) const override;
};

}  // namespace eng
