#pragma once
// What a cloud save may say besides its bytes; every field is optional.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/TimeSpan.h"

namespace vexa {

struct CloudMetadata {
  // Saved-game name; empty or absent means "cloudData".
  std::optional<std::string> DestinationFileName;
  // Shown by the platform; empty or absent means "Save game time: " and the local date and time.
  std::optional<std::string> SaveFileDescription;
  // Written only when above 0 seconds.
  eng::TimeSpan PlayTime;
  // PNG image; written only when present and not empty.
  std::optional<std::vector<uint8_t>> PNGCover;
};

}  // namespace vexa
