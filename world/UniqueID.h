#pragma once
// A collectable's saved-state identifier ("<prefix>_<level>_<n>"), given by the level manager
// at every level start.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class UniqueID final : public eng::Behaviour {
 public:
  std::string _uniqueID;
  ENG_STORED(UniqueID, eng::Behaviour, _uniqueID)
};

}  // namespace game
