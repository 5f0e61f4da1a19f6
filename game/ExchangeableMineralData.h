#pragma once
// One ore kind ("Minerals/MineralData_<n>"): its template name under "Minerals/" and robit value.
#include <cstdint>
#include <string>

#include "engine/meta/Describer.h"

namespace game {

struct ExchangeableMineralData {
  std::string Name;
  int32_t RobitValue = 0;

  [[nodiscard]] static ExchangeableMineralData OnCreateNew() { return {}; }

  static void DescribeType(eng::meta::Describer<ExchangeableMineralData>& d) {
    d.Name("ExchangeableMineralData")
        .Field("Name", &ExchangeableMineralData::Name)
        .Field("RobitValue", &ExchangeableMineralData::RobitValue);
  }
};

}  // namespace game
