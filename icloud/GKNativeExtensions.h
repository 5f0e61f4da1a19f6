#pragma once
// The managed half of the game-centre saved-games bridge of the other phone platform. Its native
// half is not part of this build (the native functions do nothing) and nothing calls the bridge.
// One request of each kind runs at a time; the native side reports back through the entry
// points below, which clear their kind's flag and then call the kept callback.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "icloud/SavedGameDataGameCenter.h"

namespace vexa {

class GKNativeExtensions {
 public:
  using Records = std::vector<SavedGameDataGameCenter>;
  using SavedGamesCallback = std::function<void(std::optional<Records>)>;
  using SavedGameCallback = std::function<void(std::optional<SavedGameDataGameCenter>)>;
  using BoolCallback = std::function<void(bool)>;
  using BytesCallback = std::function<void(std::optional<std::vector<uint8_t>>)>;

  // The record as the native side reads it.
  struct NativeRecord {
    const char* deviceName;
    const char* name;
    double modificationDate;
  };
  // Native callback shapes.
  using savedGamesCallbackDelegate = void (*)(const NativeRecord* records, uint32_t count);
  using savedGameCallbackDelegate = void (*)(const NativeRecord* record);
  using boolCallbackDelegate = void (*)(bool success);
  using byteArrayPtrCallbackDelegate = void (*)(const uint8_t* data, int32_t length);

  static inline bool isInited = false;
  static inline bool isRunningFetchGames = false;
  static inline bool isRunningDeleteGame = false;
  static inline bool isRunningSaveGame = false;
  static inline bool isRunningLoadGame = false;
  static inline bool isRunningResolveConflicts = false;

  // --- requests ---
  static void GKInit(SavedGamesCallback conflictCallback, SavedGameCallback modifiedCallback);
  static void GKFetchSavedGames(SavedGamesCallback callback);
  static void GKResolveConflicts(const Records& records, const std::vector<uint8_t>& bytes,
                                 BoolCallback callback);
  static void GKDeleteGame(const std::string& name, BoolCallback callback);
  static void GKSaveGame(const std::vector<uint8_t>& bytes, const std::string& name,
                         SavedGameCallback callback);
  static void GKLoadGame(const SavedGameDataGameCenter& record, BytesCallback callback);

  // --- entry points of the native side ---
  static void fetchSavesCompleteCalled(const NativeRecord* records, uint32_t count);
  static void resolveConflictCallbackCalled(bool success);
  static void saveCompleteCalled(const NativeRecord* record);
  static void deleteCompleteCalled(bool success);
  static void loadCompleteCalled(const uint8_t* data, int32_t length);
  static void conflictCallbackCalled(const NativeRecord* records, uint32_t count);
  static void modifiedCallbackCalled(const NativeRecord* record);

  // Test reset: flags down, callbacks dropped.
  static void Reset();

 private:
  static inline SavedGamesCallback conflictCallback_;
  static inline SavedGameCallback modifiedCallback_;
  static inline SavedGamesCallback fetchCallback_;
  static inline BoolCallback resolveCallback_;
  static inline BoolCallback deleteCallback_;
  static inline SavedGameCallback saveCallback_;
  static inline BytesCallback loadCallback_;
};

}  // namespace vexa
