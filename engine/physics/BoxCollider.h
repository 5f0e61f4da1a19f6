#pragma once
// eng::BoxCollider: a box of `size` centred on `center`, turned with the object and scaled by its
// lossy scale per axis (see Collider).
#include "engine/meta/Describer.h"
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider final : public ColliderOf3D<BoxCollider> {
 public:
  struct Def {
    Vector3 center{};
    Vector3 size{1.f, 1.f, 1.f};
    bool isTrigger = false;

    static void DescribeType(meta::Describer<Def>& d) {
      d.Name("BoxCollider+Def").ENG_FIELD(center).ENG_FIELD(size).ENG_FIELD(isTrigger);
    }
  };

  BoxCollider() = default;
  explicit BoxCollider(const Def& d) : def(d) {}

  Def def;
  ENG_STORED(BoxCollider, ColliderOf3D<BoxCollider>, def)

  [[nodiscard]] Vector3 size() const { return def.size; }
  void SetSize(Vector3 size);

 protected:
  bool BuildShape(detail::Shape3D& out, std::string& problem) const override;
};

}  // namespace eng
