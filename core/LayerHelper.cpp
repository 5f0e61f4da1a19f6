/*
 * Answers layer-name, layer-number and collision-mask queries from four static maps and asks the
 * engine only on a miss. The 3D and 2D masks share one template and differ only in their map and
 * engine query. The maps fill without locking, so calls belong on one thread.
 */
#include "core/LayerHelper.h"

#include "engine/math/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"

namespace vexa {
namespace {

// Asks about all 32 layers and sets the bit where the pair is not ignored: with only 2 and 5
// ignored the mask is ~0x24.
template <class Ignored>
int32_t HitMask(std::unordered_map<int, int32_t>& cache, int layer, Ignored ignored) {
  if (auto it = cache.find(layer); it != cache.end()) return it->second;
  uint32_t mask = 0;
  for (int other = 0; other < 32; ++other)
    if (!ignored(layer, other)) mask |= 1u << other;
  return cache.emplace(layer, static_cast<int32_t>(mask)).first->second;
}

}  // namespace

int32_t LayerHelper::GetMask(std::span<const int> layerIndexes) {
  int32_t mask = 0;
  for (int i : layerIndexes) mask |= GetMask(i);
  return mask;
}

// The reference survives later insertions, since unordered_map never moves its elements; erasing
// the entry through IntLayers() ends it.
const std::string& LayerHelper::LayerToName(int id) {
  auto& map = IntLayers();
  if (auto it = map.find(id); it != map.end()) return it->second;
  return map.emplace(id, eng::LayerMask::LayerToName(id)).first->second;
}

int32_t LayerHelper::NameToLayer(std::string_view name) {
  auto& map = StringLayers();
  // The transparent hash looks a string_view up without building a string; only a miss allocates
  // one.
  if (auto it = map.find(name); it != map.end()) return it->second;
  return map.emplace(std::string(name), eng::LayerMask::NameToLayer(name)).first->second;
}

int32_t LayerHelper::Get3DLayerHitMask(int layer) {
  return HitMask(Get3DLayersCache(), layer,
                 [](int a, int b) { return eng::Physics::GetIgnoreLayerCollision(a, b); });
}

int32_t LayerHelper::Get2DLayerHitMask(int layer) {
  return HitMask(Get2DLayersCache(), layer,
                 [](int a, int b) { return eng::Physics2D::GetIgnoreLayerCollision(a, b); });
}

std::unordered_map<int, std::string>& LayerHelper::IntLayers() {
  static std::unordered_map<int, std::string> s_IntLayers;
  return s_IntLayers;
}

LayerHelper::NameMap& LayerHelper::StringLayers() {
  static NameMap s_StringLayers;
  return s_StringLayers;
}

std::unordered_map<int, int32_t>& LayerHelper::Get3DLayersCache() {
  static std::unordered_map<int, int32_t> s_Get3DLayersCache;
  return s_Get3DLayersCache;
}

std::unordered_map<int, int32_t>& LayerHelper::Get2DLayersCache() {
  static std::unordered_map<int, int32_t> s_Get2DLayersCache;
  return s_Get2DLayersCache;
}

}  // namespace vexa
