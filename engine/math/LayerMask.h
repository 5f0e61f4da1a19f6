#pragma once
// A set of the 32 layers as a bit mask, and the project's layer-name table. The table is
// process-wide project data: content fills it at start-up (SetLayerName); unnamed layers are "".
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

struct LayerMask {
  int32_t value = 0;

  static constexpr int kLayerCount = 32;

  constexpr LayerMask() = default;
  constexpr LayerMask(int32_t mask) : value(mask) {}    // NOLINT: implicit like the runtime's
  constexpr operator int32_t() const { return value; }  // NOLINT

  // The layer number of a name, -1 when no layer has it (or for "").
  [[nodiscard]] static int32_t NameToLayer(std::string_view layerName);
  // The name of a layer, "" for an unnamed layer or a number outside 0..31.
  [[nodiscard]] static std::string LayerToName(int32_t layer);
  // OR of the bits of the named layers; unknown names add nothing.
  [[nodiscard]] static int32_t GetMask(std::initializer_list<std::string_view> layerNames);

  // Table set-up (content and tests). Out-of-range layers are ignored.
  static void SetLayerName(int32_t layer, std::string name);
  // Back to the built-in table: 0 "Default", 2 "Ignore Raycast", 5 "UI", the rest unnamed.
  static void ResetLayerNames();
};

}  // namespace eng
