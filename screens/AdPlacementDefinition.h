#pragma once
// A named advertisement placement: the key callers use and the SDK's placement name.
#include <string>

#include "engine/meta/Describer.h"
#include "screens/AdTypeEnum.h"

namespace game {

struct AdPlacementDefinition {
  std::string Key;
  std::string AndroidKey;
  // Not read.
  std::string IOSKey;
  // Not read.
  AdTypeEnum AdType = AdTypeEnum::None;

  [[nodiscard]] const std::string& PlatformKey() const { return AndroidKey; }

  static void DescribeType(eng::meta::Describer<AdPlacementDefinition>& d) {
    d.Name("Vexa.Ad.AdPlacementDefinition")
        .ENG_FIELD(Key)
        .ENG_FIELD(AndroidKey)
        .ENG_FIELD(IOSKey)
        .ENG_FIELD(AdType)
        .Property("PlatformKey", &AdPlacementDefinition::PlatformKey);
  }
};

}  // namespace game
