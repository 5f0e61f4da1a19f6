#pragma once
// The values the game-services saved-games client works with: request status codes, where a
// request reads from, how an open resolves conflicting versions, a saved game's metadata and
// an update of it. The numbers are the client's own codes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace eng {

enum class SavedGameRequestStatus : int32_t {
  Success = 1,
  TimeoutError = -1,
  InternalError = -2,
  AuthenticationError = -3,
  BadInputError = -4,
};

// "Success", "TimeoutError", "InternalError", "AuthenticationError", "BadInputError"; any other
// value as its number.
[[nodiscard]] std::string SavedGameStatusName(SavedGameRequestStatus status);

enum class SavedGameDataSource : int32_t { ReadCacheOrNetwork = 0, ReadNetworkOnly = 1 };

enum class ConflictResolutionStrategy : int32_t {
  UseLongestPlaytime = 0,
  UseOriginal = 1,
  UseUnmerged = 2,
  UseManual = 3,
  UseLastKnownGood = 4,
  UseMostRecentlySaved = 5,
};

struct SavedGameMetadata {
  std::string fileName;
  std::string description;
  TimeSpan totalTimePlayed;
  DateTime lastModifiedTimestamp;
  bool isOpen = false;
};

// What a commit changes besides the bytes; an unset field is left as stored.
struct SavedGameMetadataUpdate {
  std::optional<std::string> description;
  std::optional<TimeSpan> playedTime;
  std::optional<std::vector<uint8_t>> pngCoverImage;

  class Builder;
};

class SavedGameMetadataUpdate::Builder {
 public:
  Builder& WithUpdatedDescription(std::string description) {
    update_.description = std::move(description);
    return *this;
  }
  Builder& WithUpdatedPlayedTime(TimeSpan playedTime) {
    update_.playedTime = playedTime;
    return *this;
  }
  Builder& WithUpdatedPngCoverImage(std::vector<uint8_t> png) {
    update_.pngCoverImage = std::move(png);
    return *this;
  }
  [[nodiscard]] SavedGameMetadataUpdate Build() const { return update_; }

 private:
  SavedGameMetadataUpdate update_;
};

}  // namespace eng
