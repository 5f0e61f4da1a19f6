/*
 * Turns callback-taking requests into calls of plain native functions, which cannot carry a
 * std::function. Each request therefore parks its callback in a static slot, raises a flag and
 * passes the address of a static entry point; that entry point later lowers the flag, converts the
 * native data and calls the slot. A request made while its flag is up is refused at once through
 * its own callback and leaves the parked one alone. The native functions here never answer, so a
 * raised flag stays up until an entry point is called directly or Reset runs.
 */
#include "icloud/GKNativeExtensions.h"

#include "core/VexaLogger.h"

namespace vexa {

namespace {

using NativeRecord = GKNativeExtensions::NativeRecord;

// The native functions. Their implementation belongs to the other platform's build; here they
// accept the call and never report back.
void _GKInit(GKNativeExtensions::savedGamesCallbackDelegate, GKNativeExtensions::savedGameCallbackDelegate) {}
void _GKFetchSavedGames(GKNativeExtensions::savedGamesCallbackDelegate) {}
void _GKResolveConflicts(const NativeRecord*, uint32_t, const uint8_t*, int32_t,
                         GKNativeExtensions::boolCallbackDelegate) {}
void _GKDeleteGame(const char*, GKNativeExtensions::boolCallbackDelegate) {}
void _GKSaveGame(const uint8_t*, int32_t, const char*, GKNativeExtensions::savedGameCallbackDelegate) {}
void _GKLoadGame(const NativeRecord*, GKNativeExtensions::byteArrayPtrCallbackDelegate) {}

// The pointers borrow the record's own strings, so the record must outlive the native record and
// keep its strings unchanged meanwhile.
NativeRecord ToNative(const SavedGameDataGameCenter& r) {
  return NativeRecord{r.deviceName.c_str(), r.name.c_str(), r.modificationDate};
}

// Copies the text, so the result outlives the native memory; a null string becomes an empty one.
SavedGameDataGameCenter FromNative(const NativeRecord& r) {
  return SavedGameDataGameCenter{r.deviceName ? r.deviceName : "", r.name ? r.name : "", r.modificationDate};
}

// A null block gives an empty list whatever the count says, so a count of 3 with no block is never
// read.
GKNativeExtensions::Records FromNative(const NativeRecord* records, uint32_t count) {
  GKNativeExtensions::Records out;
  if (!records) return out;
  out.reserve(count);
  for (uint32_t i = 0; i < count; ++i) out.push_back(FromNative(records[i]));
  return out;
}

constexpr const char* kNoCallback = "Save complete called but there's no callback registered yet.";

}  // namespace

// Only the first call registers its pair of callbacks. A later one gets an empty optional through
// its conflict callback, while its modified callback is dropped without a call.
void GKNativeExtensions::GKInit(SavedGamesCallback conflictCallback, SavedGameCallback modifiedCallback) {
  if (isInited) {
    if (conflictCallback) conflictCallback(std::nullopt);
    return;
  }
  conflictCallback_ = std::move(conflictCallback);
  modifiedCallback_ = std::move(modifiedCallback);
  isInited = true;
  _GKInit(&conflictCallbackCalled, &modifiedCallbackCalled);
}

void GKNativeExtensions::GKFetchSavedGames(SavedGamesCallback callback) {
  if (isRunningFetchGames) {
    if (callback) callback(std::nullopt);
    return;
  }
  VexaLogger::Log("GKFetchSavedGames");
  fetchCallback_ = std::move(callback);
  // Raised before the native call: an answer arriving inside that call lowers the flag, and
  // raising it afterwards would leave it up for good. The callback is parked first for the same
  // reason. The other requests keep this order.
  isRunningFetchGames = true;
  _GKFetchSavedGames(&fetchSavesCompleteCalled);
}

void GKNativeExtensions::GKResolveConflicts(const Records& records, const std::vector<uint8_t>& bytes,
                                            BoolCallback callback) {
  if (isRunningResolveConflicts) {
    if (callback) callback(false);
    return;
  }
  resolveCallback_ = std::move(callback);
  isRunningResolveConflicts = true;
  // One block of records for the native side, alive for the call.
  std::vector<NativeRecord> block;
  // Each entry points into the strings of `records`, not into copies, so both the block and
  // `records` have to stay alive until the native call returns.
  block.reserve(records.size());
  for (const auto& r : records) block.push_back(ToNative(r));
  _GKResolveConflicts(block.data(), static_cast<uint32_t>(block.size()), bytes.data(),
                      static_cast<int32_t>(bytes.size()), &resolveConflictCallbackCalled);
}

void GKNativeExtensions::GKDeleteGame(const std::string& name, BoolCallback callback) {
  if (isRunningDeleteGame) {
    if (callback) callback(false);
    return;
  }
  deleteCallback_ = std::move(callback);
  isRunningDeleteGame = true;
  _GKDeleteGame(name.c_str(), &deleteCompleteCalled);
}

void GKNativeExtensions::GKSaveGame(const std::vector<uint8_t>& bytes, const std::string& name,
                                    SavedGameCallback callback) {
  // The refused caller gets an empty optional, the same value saveCompleteCalled passes on for a
  // null record, so the callback alone cannot tell the two apart.
  if (isRunningSaveGame) {
    if (callback) callback(std::nullopt);
    return;
  }
  saveCallback_ = std::move(callback);
  isRunningSaveGame = true;
  VexaLogger::Log("SaveName: " + name);
  _GKSaveGame(bytes.data(), static_cast<int32_t>(bytes.size()), name.c_str(), &saveCompleteCalled);
}

void GKNativeExtensions::GKLoadGame(const SavedGameDataGameCenter& record, BytesCallback callback) {
  if (isRunningLoadGame) {
    if (callback) callback(std::nullopt);
    return;
  }
  VexaLogger::Log("GKLoadGame: " + record.name);
  loadCallback_ = std::move(callback);
  isRunningLoadGame = true;
  // The native record lives on this stack frame and borrows the strings of `record`, so its
  // pointer is good only during the call.
  const NativeRecord native = ToNative(record);
  _GKLoadGame(&native, &loadCompleteCalled);
}

void GKNativeExtensions::fetchSavesCompleteCalled(const NativeRecord* records, uint32_t count) {
  isRunningFetchGames = false;
  VexaLogger::Log("fetchSavesCompleteCalled:" + std::to_string(count));
  // Copied before the callback runs, so the callback owns its list. No saves gives a present,
  // empty list; the empty optional comes only from a refused request.
  Records list = FromNative(records, count);
  for (const auto& r : list) VexaLogger::Log("Cloud save:" + r.ToString());
  if (fetchCallback_) fetchCallback_(std::move(list));
}

void GKNativeExtensions::resolveConflictCallbackCalled(bool success) {
  isRunningResolveConflicts = false;
  if (resolveCallback_) resolveCallback_(success);
}

void GKNativeExtensions::saveCompleteCalled(const NativeRecord* record) {
  isRunningSaveGame = false;
  // The flag is already down here, so an answer without a callback is logged but does not block
  // the next save.
  if (!saveCallback_) {
    VexaLogger::Log(kNoCallback);
    return;
  }
  saveCallback_(record ? std::optional<SavedGameDataGameCenter>(FromNative(*record)) : std::nullopt);
}

void GKNativeExtensions::deleteCompleteCalled(bool success) {
  isRunningDeleteGame = false;
  if (deleteCallback_) deleteCallback_(success);
}

void GKNativeExtensions::loadCompleteCalled(const uint8_t* data, int32_t length) {
  isRunningLoadGame = false;
  std::optional<std::vector<uint8_t>> bytes;
  // A negative length or a missing block from the native side gives no bytes rather than a
  // read outside the block.
  if (data && length >= 0) bytes.emplace(data, data + length);
  if (loadCallback_) loadCallback_(std::move(bytes));
}

// Lowers no flag, since conflicts are not the answer to a single request: the callback given to
// GKInit stays registered and can be called repeatedly.
void GKNativeExtensions::conflictCallbackCalled(const NativeRecord* records, uint32_t count) {
  VexaLogger::Log("conflictCallbackCalled Length:" + std::to_string(count));
  if (conflictCallback_) conflictCallback_(FromNative(records, count));
}

void GKNativeExtensions::modifiedCallbackCalled(const NativeRecord* record) {
  VexaLogger::Log("modifiedCallbackCalled " + (record ? FromNative(*record).ToString() : std::string()));
  if (!modifiedCallback_) {
    VexaLogger::Log(kNoCallback);
    return;
  }
  modifiedCallback_(record ? std::optional<SavedGameDataGameCenter>(FromNative(*record)) : std::nullopt);
}

// Nothing is cancelled on the native side. An answer that comes after this finds an empty slot: a
// save or modified answer logs kNoCallback, the others end without a call.
void GKNativeExtensions::Reset() {
  isInited = isRunningFetchGames = isRunningDeleteGame = isRunningSaveGame = isRunningLoadGame =
      isRunningResolveConflicts = false;
  conflictCallback_ = nullptr;
  modifiedCallback_ = nullptr;
  fetchCallback_ = nullptr;
  resolveCallback_ = nullptr;
  deleteCallback_ = nullptr;
  saveCallback_ = nullptr;
  loadCallback_ = nullptr;
}

}  // namespace vexa
