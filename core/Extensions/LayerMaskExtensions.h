#pragma once
// Building, editing and naming layer masks; names go through LayerHelper's memo maps. An unknown
// layer name (-1) adds or clears nothing, so a misspelt name never touches layer 31; layer
// numbers are shifted by (n & 31).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/LayerMask.h"

namespace vexa::Extensions::LayerMaskExtensions {

// The layer's bit is set.
[[nodiscard]] bool Contains(eng::LayerMask mask, int layer);
[[nodiscard]] eng::LayerMask NamesToMask(std::span<const std::string> layerNames);
[[nodiscard]] eng::LayerMask LayerNumbersToMask(std::span<const int> layerNumbers);
[[nodiscard]] eng::LayerMask Create(std::span<const std::string> layerNames);
[[nodiscard]] eng::LayerMask Create(std::span<const int> layerNumbers);
// All 32 bits flipped.
[[nodiscard]] eng::LayerMask Inverse(eng::LayerMask mask);
[[nodiscard]] eng::LayerMask AddToMask(eng::LayerMask mask, std::span<const std::string> layerNames);
[[nodiscard]] eng::LayerMask RemoveFromMask(eng::LayerMask mask, std::span<const std::string> layerNames);
// Names of the set layers 0..31 in order; unnamed layers are left out.
[[nodiscard]] std::vector<std::string> MaskToNames(eng::LayerMask mask);
// MaskToNames joined by ", " or by the delimiter.
[[nodiscard]] std::string MaskToString(eng::LayerMask mask);
[[nodiscard]] std::string MaskToString(eng::LayerMask mask, std::string_view delimiter);

}  // namespace vexa::Extensions::LayerMaskExtensions
