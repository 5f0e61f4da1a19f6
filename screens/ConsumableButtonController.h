#pragma once
// The HUD's consumable buttons. For now only the consumables they name.
#include <cstdint>

namespace game {

class ConsumableButtonController {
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
};

}  // namespace game
