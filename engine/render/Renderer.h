#pragma once
// eng::Renderer: what draws an object (recorded, never drawn): its materials, sorting order,
// enabled flag and world bounds. `sharedMaterials` are the assets it was given (shared with
// other renderers); materials() turns each into an instance of its own on first use (named
// "<name> (Instance)"), so a property written there reaches this renderer only. Instances end
// with the renderer.
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace eng {

class Renderer : public Behaviour {
 public:
  std::vector<Ref<Material>> sharedMaterials;
  int32_t sortingOrder = 0;
  // The drawn shape's box in the object's local space (a mesh's bounds).
  Bounds localBounds{};
  ENG_STORED(Renderer, Behaviour, sharedMaterials, sortingOrder, localBounds)

  // This renderer's own materials (absent entries stay absent).
  [[nodiscard]] const std::vector<Ref<Material>>& materials();
  // The first of materials(); absent when there is none.
  [[nodiscard]] Ref<Material> material();
  [[nodiscard]] Ref<Material> sharedMaterial() const;
  void SetSharedMaterial(Ref<Material> material);

  // localBounds through the object's transform, as an axis-aligned box in world space.
  [[nodiscard]] virtual Bounds bounds() const;

 protected:
  Renderer() = default;
  void OnDestroyed() override;

  [[nodiscard]] Bounds WorldBox(const Bounds& local) const;

 private:
  std::vector<Ref<Material>> instances_;  // made by materials(); destroyed with the renderer
};

class MeshRenderer final : public Renderer {};

class SkinnedMeshRenderer final : public Renderer {};

}  // namespace eng
