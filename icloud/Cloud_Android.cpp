/*
 * Keeps single values in PlayerPrefs and whole saves as saved games of the platform's games
 * service. A save is a callback chain, open then commit, and the caller has its answer before the
 * commit is known to succeed. One shared state record admits a single save at a time, and a
 * watchdog frees it when no answer comes. A load is a coroutine that requests a listing, an open
 * and a read in turn, polling for each answer up to a time limit; a failed or late open or read
 * ends it without bytes.
 */
#include "icloud/Cloud_Android.h"

#include <exception>
#include <vector>

#include "core/VexaLogger.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Time.h"
#include "engine/services/GameServices.h"
#include "engine/task/TaskScheduler.h"
#include "engine/text/Format.h"
#include "engine/time/DateTime.h"
#include "icloud/CloudAndroidConstants.h"

namespace vexa {

namespace {

using eng::SavedGameMetadata;
using eng::SavedGameRequestStatus;
using Status = eng::SavedGameRequestStatus;

// Called from the open callback, so the time shown is when the open was answered, not when
// SaveData was called.
std::string DefaultDescription() { return "Save game time: " + eng::DateTime::Now().ToString(); }

// One answer of the client, filled by its callback and polled by the waiting task.
template <class T>
struct Answer {
  bool arrived = false;
  Status status = Status::InternalError;
  T value{};
};

// Polls once per frame, adding each frame's real duration to `timer`; false when the limit was
// reached first.
template <class T>
eng::Task<bool> WaitFor(std::shared_ptr<Answer<T>> answer, float& timer, float limit) {
  // Arrival is tested before the limit, so an answer that comes in the very frame the limit is
  // passed still counts. Unscaled time keeps the limit running while the game's time scale is 0.
  while (!answer->arrived) {
    if (timer >= limit) co_return false;
    co_await eng::NextFrame();
    timer += eng::Time::unscaledDeltaTime();
  }
  co_return true;
}

}  // namespace

// The state is shared because the client's callbacks and the watchdog hold it too and may outlive
// this object.
Cloud_Android::Cloud_Android() : state_(std::make_shared<SaveState>()) {}

Cloud_Android::~Cloud_Android() { state_->watchdog.Cancel(); }

void Cloud_Android::Initialize() { eng::GameServices::Current().SetDebugLogEnabled(true); }

std::string Cloud_Android::GetString(const std::string& key) { return eng::PlayerPrefs::GetString(key); }
void Cloud_Android::SetString(const std::string& key, const std::string& value) {
  eng::PlayerPrefs::SetString(key, value);
}
float Cloud_Android::GetFloat(const std::string& key) { return eng::PlayerPrefs::GetFloat(key); }
void Cloud_Android::SetFloat(const std::string& key, float value) { eng::PlayerPrefs::SetFloat(key, value); }
int32_t Cloud_Android::GetInt(const std::string& key) { return eng::PlayerPrefs::GetInt(key); }
void Cloud_Android::SetInt(const std::string& key, int32_t value) { eng::PlayerPrefs::SetInt(key, value); }

void Cloud_Android::Log(const std::string& message) { VexaLogger::Log(message); }

void Cloud_Android::Release(SaveState& s) {
  // The flag is cleared before the cancel, so a watchdog resumed by the cancel finds no save in
  // progress.
  s.isSaveInProgress = false;
  s.watchdog.Cancel();
}

eng::Task<> Cloud_Android::Watchdog(std::shared_ptr<SaveState> state, uint64_t generation,
                                    eng::CancellationToken token) {
  co_await eng::Delay(kSaveTimeoutSeconds * 1000, /*ignoreTimeScale=*/true, token);
  // The generation ties the watchdog to its own save: if save 1 has ended and save 2 is running, 1
  // differs from 2 and the newer save is left alone.
  if (state->isSaveInProgress && state->generation == generation) {
    VexaLogger::Log("[SAVEGAME] No answer to the cloud save; giving it up.");
    Release(*state);
  }
}

eng::Task<bool> Cloud_Android::SaveData(Bytes data, std::shared_ptr<const CloudMetadata> metadata) {
  SaveState& s = *state_;
  // A second save is refused, not queued; its bytes are dropped and the caller sees false.
  if (s.isSaveInProgress) return eng::Task<bool>::FromResult(false);
  s.isSaveInProgress = true;
  // Raised only after the refusal above, so a refused call cannot make the running save look
  // outdated.
  const uint64_t generation = ++s.generation;

  eng::SavedGamesClient* client = eng::GameServices::Current().savedGames();
  if (!client) {
    // The flag must be cleared on this path as well, or every later save would be refused. No
    // watchdog has been started yet.
    s.isSaveInProgress = false;
    Log("[SAVEGAME] Error while retrieving Google Save plugin!");
    return eng::Task<bool>::FromResult(false);
  }

  // GetData opens google_fileName only, so a save under another name is not what it reads back.
  const std::string name =
      metadata && metadata->DestinationFileName && !metadata->DestinationFileName->empty()
          ? *metadata->DestinationFileName
          : std::string(google_fileName);

  // Release cancels the source at the end of each save, so a new save needs a new one; the
  // cancelled token would not let its watchdog wait.
  s.watchdog = eng::CancellationTokenSource();
  std::shared_ptr<SaveState> state = state_;
  // True only while this very save holds the state; both callbacks ask it before acting.
  auto current = [state, generation] { return state->isSaveInProgress && state->generation == generation; };

  try {
    // The bytes move into the callback, which keeps them until the open is answered. It captures
    // the shared state rather than `s` or this object, either of which may be gone by then.
    client->OpenWithAutomaticConflictResolution(
        name, CloudAndroidConstants::Source, CloudAndroidConstants::ResolutionStrategy,
        [client, state, current, data = std::move(data), metadata](Status status,
                                                                   std::optional<SavedGameMetadata> game) {
          if (!current()) return;  // released (timed out): never commit over a newer save
          VexaLogger::Log("[SAVEGAME] Open file status: " + eng::SavedGameStatusName(status));
          if (status != Status::Success || !game) {
            Release(*state);
            return;
          }
          eng::SavedGameMetadataUpdate::Builder builder;
          if (metadata) {
            builder.WithUpdatedDescription(metadata->SaveFileDescription &&
                                                   !metadata->SaveFileDescription->empty()
                                               ? *metadata->SaveFileDescription
                                               : DefaultDescription());
            // Play time and cover are left out of the update when unset, while a description is
            // always sent.
            if (metadata->PlayTime.TotalSeconds() > 0) builder.WithUpdatedPlayedTime(metadata->PlayTime);
            if (metadata->PNGCover && !metadata->PNGCover->empty())
              builder.WithUpdatedPngCoverImage(*metadata->PNGCover);
          } else {
            builder.WithUpdatedDescription(DefaultDescription());
          }
          try {
            client->CommitUpdate(
                *game, builder.Build(), data,
                [state, current](Status commitStatus, std::optional<SavedGameMetadata>) {
                  // After a timeout this answer may belong to an abandoned save; releasing here
                  // would free the state under a newer one.
                  if (!current()) return;
                  VexaLogger::Log("[SAVEGAME] save status: " + eng::SavedGameStatusName(commitStatus));
                  Release(*state);
                });
          } catch (...) {
            // Without this release the state would stay taken until the watchdog fired. If the
            // open called back at once, the rethrow also reaches the outer handler, where a second
            // release changes nothing.
            Release(*state);
            throw;
          }
        });
  } catch (...) {
    Release(s);
    return eng::Task<bool>::FromException(std::current_exception());
  }
  // The callbacks may already have run inside the open call and ended the save; then there is
  // nothing to watch. Otherwise one time limit covers open and commit together.
  if (current()) Watchdog(state, generation, s.watchdog.Token()).Forget();
  // True means the request was handed over; a later failure to open or commit appears only in the
  // log.
  return eng::Task<bool>::FromResult(true);
}

eng::Task<std::optional<ICloud::Bytes>> Cloud_Android::GetData() {
  Log("Authenticated to GooglePlay. Checking save file.");
  eng::SavedGamesClient* client = eng::GameServices::Current().savedGames();
  if (!client) {
    Log("[LOADGAME] Error while retrieving Google Save plugin!");
    co_return std::nullopt;
  }

  // Listing: informative only.
  {
    float timer = 0.f;
    // Shared with the callback, so an answer arriving after the timeout still writes to live
    // memory. The open and read answers below work the same way.
    auto listing = std::make_shared<Answer<std::vector<SavedGameMetadata>>>();
    client->FetchAllSavedGames(CloudAndroidConstants::Source,
                               [listing](Status status, std::vector<SavedGameMetadata> games) {
                                 listing->arrived = true;
                                 listing->status = status;
                                 listing->value = std::move(games);
                               });
    // The listing has its own timer, and its failure does not stop the load; it can only delay the
    // open by up to one limit.
    if (co_await WaitFor(listing, timer, kWaitLimitSeconds)) {
      Log(eng::text::Format("All save file status: {0}", {eng::SavedGameStatusName(listing->status)}));
      if (listing->status == Status::Success) {
        for (const auto& g : listing->value) Log("Save file detected: " + g.fileName);
      }
    } else {
      Log("Fetching all saved games failed!");
    }
  }

  // Open and read share one budget.
  float timer = 0.f;
  auto open = std::make_shared<Answer<std::optional<SavedGameMetadata>>>();
  client->OpenWithAutomaticConflictResolution(google_fileName, CloudAndroidConstants::Source,
                                              CloudAndroidConstants::ResolutionStrategy,
                                              [open](Status status, std::optional<SavedGameMetadata> game) {
                                                open->arrived = true;
                                                open->status = status;
                                                open->value = std::move(game);
                                              });
  if (!co_await WaitFor(open, timer, kWaitLimitSeconds)) {
    Log("[LOADGAME] Google version open timeout!");
    co_return std::nullopt;
  }
  if (open->status != Status::Success) {
    Log("[LOADGAME] Google Error while opening online data: " + eng::SavedGameStatusName(open->status));
    co_return std::nullopt;
  }
  if (open->value) {
    const SavedGameMetadata& g = *open->value;
    Log(eng::text::Format("[LOADGAME] Save game request finished with status: {0} {1}",
                          {eng::SavedGameStatusName(open->status), g.fileName}));
    Log(eng::text::Format(
        "[LOADGAME] Loaded savedata parameters: name: {0}, desc: {1}, time: {2}, lastaccess: {3}",
        {g.fileName, g.description, g.totalTimePlayed.ToString(), g.lastModifiedTimestamp.ToString()}));
  } else {
    Log("[LOADGAME] Loaded savedata is empty!");
  }

  auto read = std::make_shared<Answer<std::optional<Bytes>>>();
  // An open that succeeded without metadata still leads to a read request, made with empty
  // metadata.
  client->ReadBinaryData(open->value ? *open->value : SavedGameMetadata{},
                         [read](Status status, std::optional<Bytes> bytes) {
                           read->arrived = true;
                           read->status = status;
                           read->value = std::move(bytes);
                         });
  if (!co_await WaitFor(read, timer, kWaitLimitSeconds)) {
    Log("[LOADGAME] Google version read timeout!");
    co_return std::nullopt;
  }
  if (read->status != Status::Success) {
    Log("[LOADGAME] Retrieve binary data error: " + eng::SavedGameStatusName(read->status));
    co_return std::nullopt;
  }
  Log("[LOADGAME] Retrieve binary succeded. Binary size: " +
      (read->value ? std::to_string(read->value->size()) : std::string("!NULL!")));
  // Five bytes or fewer count as no save: 5 gives none, 6 is returned.
  if (!read->value || read->value->size() <= 5) {
    Log("[LOADGAME] Google data load resulted an empty save file!");
    co_return std::nullopt;
  }
  co_return std::move(read->value);
}

}  // namespace vexa
