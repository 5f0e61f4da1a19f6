#pragma once
// One row of the variables table ("Settings/Variables").
#include <cstdint>
#include <string>

#include "engine/meta/Describer.h"

namespace game {

struct VariableData {
  std::string Name;         // display name for the designers
  std::string Description;  // designers' note (with the unit)
  float Value = 0.f;
  std::string CommonKey;  // the lookup key
  int32_t GroupID = 0;

  static void DescribeType(eng::meta::Describer<VariableData>& d) {
    d.Name("VariableData")
        .Field("Name", &VariableData::Name)
        .Field("Description", &VariableData::Description)
        .Field("Value", &VariableData::Value)
        .Field("CommonKey", &VariableData::CommonKey)
        .Field("GroupID", &VariableData::GroupID);
  }
};

}  // namespace game
