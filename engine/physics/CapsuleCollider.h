#pragma once
// eng::CapsuleCollider: a capsule along the local axis `direction` (0 x, 1 y, 2 z) through
// `center`: total `height` (caps included) and `radius`. The height is scaled by the object's
// |scale| along that axis, the radius by the larger of the other two; a height below twice the
// radius makes a sphere (see Collider).
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider final : public ColliderOf3D<CapsuleCollider> {
 public:
  struct Def {
    Vector3 center{};
    float radius = 0.5f;
    float height = 2.f;
    int32_t direction = 1;
    bool isTrigger = false;
  };

  CapsuleCollider() = default;
  explicit CapsuleCollider(const Def& d) : def(d) {}

  Def def;
  ENG_STORED(CapsuleCollider, ColliderOf3D<CapsuleCollider>, def)

  [[nodiscard]] float radius() const { return def.radius; }
  void SetRadius(float radius);
  [[nodiscard]] float height() const { return def.height; }
  void SetHeight(float height);
  [[nodiscard]] int32_t direction() const { return def.direction; }
  // 0, 1 or 2; anything else raises eng::ArgumentError.
  void SetDirection(int32_t direction);

 protected:
  bool BuildShape(detail::Shape3D& out, std::string& problem) const override;
};

}  // namespace eng
