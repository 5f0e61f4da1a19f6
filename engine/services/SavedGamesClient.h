#pragma once
// eng::SavedGamesClient: the game-services saved-games client, in process and scripted.
//
// Every request answers through its callback, in the frame its scripted answer names: an answer
// `After(n)` for a request made during (or after) frame N is delivered at phase 2 of frame
// N + n, after the clocks; `After(0)` answers inside the request call; `Never()` never answers;
// `Raises(text)` makes the request call itself throw InvalidOperation. A request takes the next
// queued answer of its kind, else the kind's default (success after one frame). Requests are
// recorded in order for tests.
//
// What a successful answer delivers is read when it is delivered: an open gives the stored
// game's metadata (an empty game is made for a new name), a read its bytes, a listing the
// metadata of every stored game by name, and a commit stores the bytes and the update.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/SavedGame.h"

namespace eng {

enum class SavedGameRequestKind : int { FetchAll = 0, Open = 1, Read = 2, Commit = 3 };

struct SavedGameAnswer {
  enum class Kind : int { Answer, Never, Raise };

  Kind kind = Kind::Answer;
  SavedGameRequestStatus status = SavedGameRequestStatus::Success;
  int frames = 1;
  // A success that delivers no metadata (open) or no bytes (read).
  bool withoutData = false;
  std::string error;

  [[nodiscard]] static SavedGameAnswer After(
      int frames, SavedGameRequestStatus status = SavedGameRequestStatus::Success) {
    SavedGameAnswer a;
    a.frames = frames < 0 ? 0 : frames;
    a.status = status;
    return a;
  }
  [[nodiscard]] static SavedGameAnswer Never() {
    SavedGameAnswer a;
    a.kind = Kind::Never;
    return a;
  }
  [[nodiscard]] static SavedGameAnswer Raises(std::string text) {
    SavedGameAnswer a;
    a.kind = Kind::Raise;
    a.error = std::move(text);
    return a;
  }
  [[nodiscard]] SavedGameAnswer WithoutData() const {
    SavedGameAnswer a = *this;
    a.withoutData = true;
    return a;
  }
};

// One request as the client received it.
struct SavedGameRequest {
  SavedGameRequestKind kind = SavedGameRequestKind::FetchAll;
  std::string name;  // open: the asked name; read and commit: the opened game's name
  SavedGameDataSource source = SavedGameDataSource::ReadCacheOrNetwork;
  ConflictResolutionStrategy strategy = ConflictResolutionStrategy::UseLongestPlaytime;
  std::optional<SavedGameMetadataUpdate> update;  // commit
  std::vector<uint8_t> bytes;                     // commit
  int64_t frame = 0;                              // frame count when it was made
};

// A stored game: its bytes and metadata.
struct SavedGameRecord {
  SavedGameMetadata metadata;
  std::vector<uint8_t> bytes;
  std::optional<std::vector<uint8_t>> pngCoverImage;
};

class SavedGamesClient {
 public:
  using FetchAllCallback = std::function<void(SavedGameRequestStatus, std::vector<SavedGameMetadata>)>;
  using OpenCallback = std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)>;
  using ReadCallback = std::function<void(SavedGameRequestStatus, std::optional<std::vector<uint8_t>>)>;
  using CommitCallback = std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)>;

  SavedGamesClient() = default;
  SavedGamesClient(const SavedGamesClient&) = delete;
  SavedGamesClient& operator=(const SavedGamesClient&) = delete;

  // --- the client's requests ---
  void FetchAllSavedGames(SavedGameDataSource source, FetchAllCallback callback);
  void OpenWithAutomaticConflictResolution(const std::string& name, SavedGameDataSource source,
                                           ConflictResolutionStrategy strategy, OpenCallback callback);
  void ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback);
  void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                    std::vector<uint8_t> bytes, CommitCallback callback);

  // --- scripting ---
  void SetDefaultAnswer(SavedGameRequestKind kind, SavedGameAnswer answer);
  // Answers taken, in order, by the next requests of that kind.
  void QueueAnswer(SavedGameRequestKind kind, SavedGameAnswer answer);
  // Puts a stored game in place (as if committed earlier).
  void Store(const std::string& name, std::vector<uint8_t> bytes, std::string description = "",
             TimeSpan playedTime = {});
  [[nodiscard]] const SavedGameRecord* Find(const std::string& name) const;
  [[nodiscard]] const std::vector<SavedGameRequest>& requests() const { return requests_; }
  // Answers scheduled and not yet delivered ("never" answers are not counted).
  [[nodiscard]] size_t pendingCount() const { return pending_.size(); }

  // Delivers the answers due by `frame` (the owner calls it once per frame). Exceptions of the
  // callbacks are logged; the other answers are still delivered.
  void Deliver(int64_t frame);
  // The frame count new requests are stamped with (the owner keeps it current).
  void SetFrame(int64_t frame) { frame_ = frame; }

 private:
  struct Pending {
    int64_t due = 0;
    uint64_t order = 0;
    std::function<void()> deliver;
  };

  SavedGameAnswer NextAnswer(SavedGameRequestKind kind);
  // Records the request, then schedules `deliver` by its answer (or throws for Raise).
  void Schedule(SavedGameRequest request, const std::function<void(const SavedGameAnswer&)>& deliver);
  SavedGameRecord& RecordFor(const std::string& name);

  std::map<int, SavedGameAnswer> defaults_;
  std::map<int, std::vector<SavedGameAnswer>> queued_;
  std::map<std::string, SavedGameRecord> games_;
  std::vector<SavedGameRequest> requests_;
  std::vector<Pending> pending_;
  int64_t frame_ = 0;
  uint64_t nextOrder_ = 0;
};

}  // namespace eng
