/*
 * Holds a rectangle collider's settings in a plain Def, described to the reflection system field
 * by field, and supplies the shape through the BuildPieces override.
 */
#pragma once
// eng::BoxCollider2D: a rectangle of `size` centred on `offset` (see Collider2D).
#include "engine/content/HandleType.h"
#include "engine/meta/Describer.h"
#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D final : public ColliderOf<BoxCollider2D> {
 public:
  struct Def {
    Vector2 offset{};
    Vector2 size{1.f, 1.f};
    bool isTrigger = false;
    Ref<PhysicsMaterial2D> sharedMaterial{};

    // The fields are listed by hand, so a field added to Def also needs an entry here to be
    // described.
    static void DescribeType(meta::Describer<Def>& d) {
      d.Name("BoxCollider2D+Def")
          .ENG_FIELD(offset)
          .ENG_FIELD(size)
          .ENG_FIELD(isTrigger)
          .ENG_FIELD(sharedMaterial);
    }
  };

  BoxCollider2D() = default;
  explicit BoxCollider2D(const Def& d) : def(d) {}

  Def def;
  ENG_STORED(BoxCollider2D, ColliderOf<BoxCollider2D>, def)

  [[nodiscard]] Vector2 size() const { return def.size; }
  void SetSize(Vector2 size);

 protected:
  void BuildPieces(Vector2 scale, std::vector<detail::ShapePiece2D>& out,
                   std::string& problem) const override;
};

}  // namespace eng
