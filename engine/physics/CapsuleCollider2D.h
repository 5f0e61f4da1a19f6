#pragma once
// eng::CapsuleCollider2D: a capsule `size` wide and high, rounded at the ends of its
// `direction`; simulated as a compound of two circles and the box between them (one circle
// when the length does not exceed the width). See Collider2D.
#include <cstdint>

#include "engine/content/HandleType.h"
#include "engine/meta/Describer.h"
#include "engine/physics/Collider2D.h"

namespace eng {

enum class CapsuleDirection2D : int32_t { Vertical = 0, Horizontal = 1 };
ENG_ENUM(CapsuleDirection2D, "CapsuleDirection2D", Vertical, Horizontal)

class CapsuleCollider2D final : public ColliderOf<CapsuleCollider2D> {
 public:
  struct Def {
    Vector2 offset{};
    Vector2 size{0.5f, 1.f};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
    bool isTrigger = false;
    Ref<PhysicsMaterial2D> sharedMaterial{};

    static void DescribeType(meta::Describer<Def>& d) {
      d.Name("CapsuleCollider2D+Def")
          .ENG_FIELD(offset)
          .ENG_FIELD(size)
          .ENG_FIELD(direction)
          .ENG_FIELD(isTrigger)
          .ENG_FIELD(sharedMaterial);
    }
  };

  CapsuleCollider2D() = default;
  explicit CapsuleCollider2D(const Def& d) : def(d) {}

  Def def;
  ENG_STORED(CapsuleCollider2D, ColliderOf<CapsuleCollider2D>, def)

  [[nodiscard]] Vector2 size() const { return def.size; }
  void SetSize(Vector2 size);
  [[nodiscard]] CapsuleDirection2D direction() const { return def.direction; }
  void SetDirection(CapsuleDirection2D direction);

 protected:
  void BuildPieces(Vector2 scale, std::vector<detail::ShapePiece2D>& out,
                   std::string& problem) const override;
};

}  // namespace eng
