/*
 * Layer masks are built and edited here as 32-bit sets, one bit per layer. Functions taking names
 * resolve them through NamesToMask, which asks LayerHelper for each number, and the text functions
 * go the other way through MaskToNames. Shifts are done on unsigned values and converted back to
 * int at the end.
 */
#include "core/Extensions/LayerMaskExtensions.h"

#include <cstdint>

#include "core/LayerHelper.h"

namespace vexa::Extensions::LayerMaskExtensions {
namespace {

uint32_t Bit(int layer) { return 1u << (layer & 31); }

}  // namespace

bool Contains(eng::LayerMask mask, int layer) {
  const auto m = static_cast<uint32_t>(mask.value);
  // Setting a bit that is already there changes nothing: mask 5 with layer 2 stays 5 (true), with
  // layer 1 it becomes 7 (false).
  return m == (m | Bit(layer));
}

eng::LayerMask NamesToMask(std::span<const std::string> layerNames) {
  uint32_t mask = 0;
  for (const auto& name : layerNames) {
    const int32_t layer = LayerHelper::NameToLayer(name);
    // Without this test, -1 & 31 would select bit 31.
    if (layer >= 0) mask |= Bit(layer);
  }
  return static_cast<int32_t>(mask);
}

eng::LayerMask LayerNumbersToMask(std::span<const int> layerNumbers) {
  uint32_t mask = 0;
  for (int n : layerNumbers) mask |= Bit(n);
  return static_cast<int32_t>(mask);
}

eng::LayerMask Create(std::span<const std::string> layerNames) { return NamesToMask(layerNames); }
eng::LayerMask Create(std::span<const int> layerNumbers) { return LayerNumbersToMask(layerNumbers); }

eng::LayerMask Inverse(eng::LayerMask mask) { return ~mask.value; }

eng::LayerMask AddToMask(eng::LayerMask mask, std::span<const std::string> layerNames) {
  return mask.value | NamesToMask(layerNames).value;
}

eng::LayerMask RemoveFromMask(eng::LayerMask mask, std::span<const std::string> layerNames) {
  // If no name resolves, the inner mask is 0 and its complement keeps every bit.
  return mask.value & ~NamesToMask(layerNames).value;
}

std::vector<std::string> MaskToNames(eng::LayerMask mask) {
  std::vector<std::string> names;
  const auto m = static_cast<uint32_t>(mask.value);
  for (int layer = 0; layer < 32; ++layer) {
    if ((m & (1u << layer)) == 0) continue;
    const std::string& name = LayerHelper::LayerToName(layer);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

std::string MaskToString(eng::LayerMask mask) { return MaskToString(mask, ", "); }

std::string MaskToString(eng::LayerMask mask, std::string_view delimiter) {
  std::string out;
  bool first = true;
  for (const auto& name : MaskToNames(mask)) {
    // The delimiter goes before each name but the first, so an empty mask gives an empty text.
    if (!first) out += delimiter;
    out += name;
    first = false;
  }
  return out;
}

}  // namespace vexa::Extensions::LayerMaskExtensions
