#pragma once
// One rebuild phase of the fathership ("Settings/FathershipProgress", sorted by Value).
#include <cstdint>
#include <string>

#include "engine/meta/Describer.h"

namespace game {

struct FathershipProgressData {
  std::string Name;  // "Phase " + its number
  std::string Description;
  float Value = 0.f;             // collected crystal value needed
  std::string UnlockAfterLevel;  // level name after which it can be unlocked
  int32_t UnlockDialogCount = 0;
  int32_t ProgressNum = 0;
  std::string CommonKey;

  static void DescribeType(eng::meta::Describer<FathershipProgressData>& d) {
    d.Name("FathershipProgressData")
        .Field("Name", &FathershipProgressData::Name)
        .Field("Description", &FathershipProgressData::Description)
        .Field("Value", &FathershipProgressData::Value)
        .Field("UnlockAfterLevel", &FathershipProgressData::UnlockAfterLevel)
        .Field("UnlockDialogCount", &FathershipProgressData::UnlockDialogCount)
        .Field("ProgressNum", &FathershipProgressData::ProgressNum)
        .Field("CommonKey", &FathershipProgressData::CommonKey);
  }
};

}  // namespace game
