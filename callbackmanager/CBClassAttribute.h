#pragma once
// What the code generator (not part of this build) makes for a receiver class.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/meta/Attribute.h"

namespace vexa {

struct CBClassAttribute : eng::meta::Attribute {
  static constexpr bool DEFAULT_GENERATE_TYPE_SPECIFIC_FREE_METHOD = false;
  static constexpr uint8_t DISABLE_BASE = 0;
  static constexpr uint8_t DISABLE_CURRENT = 1;
  static constexpr uint8_t DISABLE_PARTIAL = 2;
  static constexpr uint8_t DESTROY_BASE = 10;
  static constexpr uint8_t DESTROY_EVENT = 11;
  static constexpr uint8_t DESTROY_PARTIAL = 12;

  // Obsolete: kept for classes that still set it; the generator always makes the method.
  bool GenerateOnDisableMethod = true;
  bool UsedOnlyAsCallback = false;
  bool GenerateTypeSpecificFreeMethod = DEFAULT_GENERATE_TYPE_SPECIFIC_FREE_METHOD;
  std::optional<std::vector<std::string>> GenericTypeParams;  // none: unset
  std::vector<uint8_t> DisableMethodOrder{DISABLE_BASE, DISABLE_CURRENT, DISABLE_PARTIAL};
  std::vector<uint8_t> DestroyMethodOrder{DESTROY_PARTIAL, DESTROY_EVENT, DESTROY_BASE};
  bool IsDefault = false;  // true only on Default()

  // One shared instance, made on first use.
  [[nodiscard]] static const CBClassAttribute& Default();

  // GenericTypeParams, or a new list "T", "W" when unset.
  [[nodiscard]] std::vector<std::string> GetGenericTypeParams() const;
};

}  // namespace vexa
