#pragma once
// Layer bit masks, and memoised layer names and collision masks. Each memo map is made on first
// use and kept for the whole run: later renames and collision-matrix changes are not seen.
// LayerToName sits on every contact of the game: one engine query per layer, then a map read.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vexa {

class LayerHelper {
 public:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using NameMap = std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>>;

  // 1 << (layerIndex & 31)
  [[nodiscard]] static int32_t GetMask(int layerIndex) {
    return static_cast<int32_t>(1u << (layerIndex & 31));
  }
  [[nodiscard]] static int32_t GetMask(std::span<const int> layerIndexes);
  // The engine's name, "" for an unnamed layer.
  [[nodiscard]] static const std::string& LayerToName(int id);
  // The engine's number, -1 for an unknown name (remembered too).
  [[nodiscard]] static int32_t NameToLayer(std::string_view name);
  // Layers 0..31 that collide with `layer` in the 3D / 2D settings (bit set: collides).
  [[nodiscard]] static int32_t Get3DLayerHitMask(int layer);
  [[nodiscard]] static int32_t Get2DLayerHitMask(int layer);

  static std::unordered_map<int, std::string>& IntLayers();
  static NameMap& StringLayers();
  static std::unordered_map<int, int32_t>& Get3DLayersCache();
  static std::unordered_map<int, int32_t>& Get2DLayersCache();
};

}  // namespace vexa
