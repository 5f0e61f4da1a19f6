/*
 * Gives a renderer private copies of its shared materials on demand, and turns local boxes into
 * world boxes. materials() puts each copy in the shared slot and also in instances_, which marks
 * the slot as converted and tells OnDestroyed what to destroy.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace eng {

const std::vector<Ref<Material>>& Renderer::materials() {
  for (Ref<Material>& m : sharedMaterials) {
    // Slots already holding an instance are skipped, so repeated calls do not copy again; an asset
    // assigned later is converted on the next call.
    if (!m || std::find(instances_.begin(), instances_.end(), m) != instances_.end()) continue;
    Ref<Material> instance = world().CreateDataAsset<Material>();
    instance->CopyPropertiesFrom(*m);
    instance->SetName(m->name() + " (Instance)");
    instances_.push_back(instance);
    m = instance;
  }
  return sharedMaterials;
}

Ref<Material> Renderer::material() {
  const auto& all = materials();
  return all.empty() ? Ref<Material>() : all.front();
}

Ref<Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? Ref<Material>() : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(Ref<Material> m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials.front() = std::move(m);
}

Bounds Renderer::bounds() const { return WorldBox(localBounds); }

Bounds Renderer::WorldBox(const Bounds& local) const {
  const Transform* t = transform();
  if (t == nullptr) return local;
  const Vector3 mn = local.min();
  const Vector3 mx = local.max();
  Bounds out;
  bool first = true;
  // Rotation can make any corner the extreme one, so all eight are transformed. Bits 0, 1 and 2 of
  // i choose max for x, y and z: i = 5 is (mx.x, mn.y, mx.z).
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
    const Vector3 p = t->TransformPoint(corner);
    if (first) {
      out = Bounds(p, Vector3{});
      first = false;
    } else {
      out.Encapsulate(p);
    }
  }
  return out;
}

void Renderer::OnDestroyed() {
  for (const Ref<Material>& m : instances_)
    if (m) world().DestroyImmediate(m.get());
  instances_.clear();
}

}  // namespace eng
