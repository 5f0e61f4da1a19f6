#pragma once
// The science points a pickup gives when the ship collects it.
#include <cstdint>

#include "core/BaseBehaviour.h"

namespace game {

class SciencePointValue final : public vexa::BaseBehaviour {
 public:
  int32_t Value = 10;
  ENG_STORED(SciencePointValue, vexa::BaseBehaviour, Value)
};

}  // namespace game
