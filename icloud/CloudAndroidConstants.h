#pragma once
#include "engine/services/SavedGame.h"

namespace vexa {

struct CloudAndroidConstants {
  static constexpr const char* DefaultSaveFileName = "cloudData";
  // Saved-game requests read from the network only, never from the local cache.
  static constexpr eng::SavedGameDataSource Source = eng::SavedGameDataSource::ReadNetworkOnly;
  // An open that meets conflicting versions keeps the last known good one.
  static constexpr eng::ConflictResolutionStrategy ResolutionStrategy =
      eng::ConflictResolutionStrategy::UseLastKnownGood;
};

}  // namespace vexa
