/*
 * Translates between layer names, layer numbers and bit masks by way of one shared table of
 * strings. Reads and edits reach the table through Names(), which fills in the built-in names on
 * first use. Access isn't locked, so renames must not overlap lookups from another thread.
 */
#include "engine/math/LayerMask.h"

#include <array>

namespace eng {

namespace {
// The built-in layers every project has; queries skip "Ignore Raycast" by default.
void FillBuiltIn(std::array<std::string, LayerMask::kLayerCount>& n) {
  n[0] = "Default";
  n[2] = "Ignore Raycast";
  n[5] = "UI";
}

// A function-local static is built on the first call, so the table is ready even when another
// static initializer asks for it.
std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = [] {
    std::array<std::string, LayerMask::kLayerCount> n{};
    FillBuiltIn(n);
    return n;
  }();
  return names;
}
}  // namespace

int32_t LayerMask::NameToLayer(std::string_view layerName) {
  // Unnamed layers hold an empty string, so without this test an empty name would match the first
  // of them, layer 1 in the built-in table.
  if (layerName.empty()) return -1;
  const auto& names = Names();
  // The search runs upwards, so when two layers share a name the lower number wins.
  for (int32_t i = 0; i < kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == layerName) return i;
  return -1;
}

std::string LayerMask::LayerToName(int32_t layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[static_cast<size_t>(layer)];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  uint32_t mask = 0;
  for (std::string_view name : layerNames) {
    const int32_t layer = NameToLayer(name);
    // The shift is unsigned so that layer 31 can use the top bit. "Default" and "UI" give 1 | 32 =
    // 33.
    if (layer != -1) mask |= 1u << layer;
  }
  return static_cast<int32_t>(mask);
}

void LayerMask::SetLayerName(int32_t layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return;
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetLayerNames() {
  auto& names = Names();
  // FillBuiltIn writes just its own three entries, so custom names elsewhere must be cleared
  // first.
  for (auto& n : names) n.clear();
  FillBuiltIn(names);
}

}  // namespace eng
