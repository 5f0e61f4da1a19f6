#pragma once
// eng::SphereCollider: a sphere of `radius` around `center`; the radius is scaled by the largest
// of the object's |x|, |y| and |z| scale (see Collider).
#include "engine/meta/Describer.h"
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider final : public ColliderOf3D<SphereCollider> {
 public:
  struct Def {
    Vector3 center{};
    float radius = 0.5f;
    bool isTrigger = false;

    static void DescribeType(meta::Describer<Def>& d) {
      d.Name("SphereCollider+Def").ENG_FIELD(center).ENG_FIELD(radius).ENG_FIELD(isTrigger);
    }
  };

  SphereCollider() = default;
  explicit SphereCollider(const Def& d) : def(d) {}

  Def def;
  ENG_STORED(SphereCollider, ColliderOf3D<SphereCollider>, def)

  [[nodiscard]] float radius() const { return def.radius; }
  void SetRadius(float radius);

 protected:
  bool BuildShape(detail::Shape3D& out, std::string& problem) const override;
};

}  // namespace eng
