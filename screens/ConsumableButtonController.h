#pragma once
// A consumable button of the HUD: the consumables it names, and the use that the ship asks of it.
#include <cstdint>
#include <vector>

#include "core/BaseBehaviour.h"

namespace game {

class ConsumableButtonController : public vexa::BaseBehaviour {
 public:
  // Energy, Repair and Shield have a count and a value in the saved progress; the others none.
  enum class Consumables : int32_t {
    Energy = 0,
    Repair = 1,
    Shield = 2,
    Mineral = 3,
    Mothership = 4,
    None = 5,
  };

  // Uses the button's consumable: automatically (not a tap) and with or without lowering the
  // saved count.
  void UseConsumable(bool isAutoActivated, bool doNotChangeCount);
  void CheckButtonTagNeedChange();

  // The calls made so far, in order (the button's own behaviour comes with the HUD's buttons).
  struct UseCall {
    bool isAutoActivated = false;
    bool doNotChangeCount = false;
    friend bool operator==(const UseCall&, const UseCall&) = default;
  };
  std::vector<UseCall> useConsumableCalls;
  int32_t checkButtonTagCalls = 0;
};

}  // namespace game
