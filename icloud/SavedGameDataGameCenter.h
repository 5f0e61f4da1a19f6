#pragma once
// A saved game of the game-centre bridge, in the order the native side lays it out.
#include <string>

#include "engine/text/Format.h"

namespace vexa {

struct SavedGameDataGameCenter {
  std::string deviceName;
  std::string name;
  double modificationDate = 0.0;

  [[nodiscard]] std::string ToString() const {
    return eng::text::Format("deviceName: {0}, name: {1}, modificationDate: {2}",
                             {deviceName, name, modificationDate});
  }
};

}  // namespace vexa
