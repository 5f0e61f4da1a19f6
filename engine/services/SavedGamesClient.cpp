/*
 * Turns each request into a log entry plus a closure, and lets a scripted answer decide when, or
 * whether, the closure runs. The request methods build both and pass them to Schedule, which runs
 * the closure at once or parks it in pending_ until Deliver reaches its due frame. The closures
 * touch games_ only when they run, so a commit delivered earlier in a frame is seen by a read
 * delivered after it.
 */
#include "engine/services/SavedGamesClient.h"

#include <algorithm>
#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace eng {

std::string SavedGameStatusName(SavedGameRequestStatus status) {
  switch (status) {
    case SavedGameRequestStatus::Success:
      return "Success";
    case SavedGameRequestStatus::TimeoutError:
      return "TimeoutError";
    case SavedGameRequestStatus::InternalError:
      return "InternalError";
    case SavedGameRequestStatus::AuthenticationError:
      return "AuthenticationError";
    case SavedGameRequestStatus::BadInputError:
      return "BadInputError";
  }
  return std::to_string(static_cast<int32_t>(status));
}

// A queued answer is used up by one request, while the kind's default stays in place for later
// ones.
SavedGameAnswer SavedGamesClient::NextAnswer(SavedGameRequestKind kind) {
  auto& queue = queued_[static_cast<int>(kind)];
  if (!queue.empty()) {
    SavedGameAnswer a = queue.front();
    queue.erase(queue.begin());
    return a;
  }
  auto it = defaults_.find(static_cast<int>(kind));
  return it == defaults_.end() ? SavedGameAnswer::After(1) : it->second;
}

void SavedGamesClient::SetDefaultAnswer(SavedGameRequestKind kind, SavedGameAnswer answer) {
  defaults_[static_cast<int>(kind)] = std::move(answer);
}

void SavedGamesClient::QueueAnswer(SavedGameRequestKind kind, SavedGameAnswer answer) {
  queued_[static_cast<int>(kind)].push_back(std::move(answer));
}

SavedGameRecord& SavedGamesClient::RecordFor(const std::string& name) {
  // try_emplace leaves an existing record untouched, so only a new one needs its name set.
  // References into the map stay valid while other games are added.
  auto [it, made] = games_.try_emplace(name);
  if (made) it->second.metadata.fileName = name;
  return it->second;
}

// Storing over an existing game keeps its cover image, since only the bytes, description, play
// time and timestamp are replaced.
void SavedGamesClient::Store(const std::string& name, std::vector<uint8_t> bytes, std::string description,
                             TimeSpan playedTime) {
  SavedGameRecord& r = RecordFor(name);
  r.bytes = std::move(bytes);
  r.metadata.description = std::move(description);
  r.metadata.totalTimePlayed = playedTime;
  r.metadata.lastModifiedTimestamp = DateTime::UtcNow();
}

const SavedGameRecord* SavedGamesClient::Find(const std::string& name) const {
  auto it = games_.find(name);
  return it == games_.end() ? nullptr : &it->second;
}

void SavedGamesClient::Schedule(SavedGameRequest request,
                                const std::function<void(const SavedGameAnswer&)>& deliver) {
  const SavedGameAnswer answer = NextAnswer(request.kind);
  request.frame = frame_;
  // Logged before the answer is acted on, so requests that throw or never answer also appear in
  // requests().
  requests_.push_back(std::move(request));
  switch (answer.kind) {
    case SavedGameAnswer::Kind::Raise:
      throw InvalidOperation(answer.error);
    case SavedGameAnswer::Kind::Never:
      return;
    case SavedGameAnswer::Kind::Answer:
      break;
  }
  // The callback runs before the request method returns, and nothing is added to pending_.
  if (answer.frames == 0) {
    deliver(answer);
    return;
  }
  // With frame_ at 10, After(2) falls due at 12. The order number separates answers due in the
  // same frame. The closure copies deliver because the reference may be to a temporary that ends
  // with the request call.
  pending_.push_back({frame_ + answer.frames, nextOrder_++, [deliver, answer] { deliver(answer); }});
}

void SavedGamesClient::FetchAllSavedGames(SavedGameDataSource source, FetchAllCallback callback) {
  SavedGameRequest r;
  r.kind = SavedGameRequestKind::FetchAll;
  r.source = source;
  Schedule(std::move(r), [this, callback = std::move(callback)](const SavedGameAnswer& a) {
    std::vector<SavedGameMetadata> list;
    if (a.status == SavedGameRequestStatus::Success) {
      for (const auto& [name, game] : games_) list.push_back(game.metadata);
    }
    if (callback) callback(a.status, std::move(list));
  });
}

void SavedGamesClient::OpenWithAutomaticConflictResolution(const std::string& name,
                                                           SavedGameDataSource source,
                                                           ConflictResolutionStrategy strategy,
                                                           OpenCallback callback) {
  SavedGameRequest r;
  r.kind = SavedGameRequestKind::Open;
  r.name = name;
  r.source = source;
  r.strategy = strategy;
  Schedule(std::move(r), [this, name, callback = std::move(callback)](const SavedGameAnswer& a) {
    std::optional<SavedGameMetadata> meta;
    // A new game is made here, on delivery, so a failed or data-less open leaves no record behind.
    if (a.status == SavedGameRequestStatus::Success && !a.withoutData) {
      meta = RecordFor(name).metadata;
      // Only the caller's copy is marked open. The stored metadata stays closed, so entries from a
      // listing cannot be used to read or commit.
      meta->isOpen = true;
    }
    if (callback) callback(a.status, std::move(meta));
  });
}

void SavedGamesClient::ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) {
  SavedGameRequest r;
  r.kind = SavedGameRequestKind::Read;
  r.name = game.fileName;
  // Taken from the caller's metadata at request time; changing that metadata later has no effect
  // on this request.
  const bool open = game.isOpen;
  Schedule(std::move(r),
           [this, name = game.fileName, open, callback = std::move(callback)](const SavedGameAnswer& a) {
             SavedGameRequestStatus status = a.status;
             std::optional<std::vector<uint8_t>> bytes;
             // Only a scripted success becomes BadInputError; a scripted failure keeps its own
             // status.
             if (status == SavedGameRequestStatus::Success && !open)
               status = SavedGameRequestStatus::BadInputError;
             if (status == SavedGameRequestStatus::Success && !a.withoutData) {
               const SavedGameRecord* g = Find(name);
               // A name with no record reads as an empty byte list, which differs from the unset
               // optional of a data-less success.
               bytes = g ? g->bytes : std::vector<uint8_t>{};
             }
             if (callback) callback(status, std::move(bytes));
           });
}

void SavedGamesClient::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                    std::vector<uint8_t> bytes, CommitCallback callback) {
  SavedGameRequest r;
  r.kind = SavedGameRequestKind::Commit;
  r.name = game.fileName;
  r.update = update;
  // The log needs its own copy, because the original bytes are moved into the closure below.
  r.bytes = bytes;
  const bool open = game.isOpen;
  Schedule(std::move(r), [this, name = game.fileName, open, update, bytes = std::move(bytes),
                          callback = std::move(callback)](const SavedGameAnswer& a) {
    SavedGameRequestStatus status = a.status;
    std::optional<SavedGameMetadata> meta;
    if (status == SavedGameRequestStatus::Success && !open) status = SavedGameRequestStatus::BadInputError;
    // withoutData is not consulted for commits, so a success carries metadata. That metadata has
    // isOpen false, so another commit needs metadata from an open.
    if (status == SavedGameRequestStatus::Success) {
      SavedGameRecord& g = RecordFor(name);
      g.bytes = bytes;
      if (update.description) g.metadata.description = *update.description;
      if (update.playedTime) g.metadata.totalTimePlayed = *update.playedTime;
      if (update.pngCoverImage) g.pngCoverImage = *update.pngCoverImage;
      g.metadata.lastModifiedTimestamp = DateTime::UtcNow();
      meta = g.metadata;
    }
    if (callback) callback(status, std::move(meta));
  });
}

void SavedGamesClient::Deliver(int64_t frame) {
  // Set before any callback runs, so a request made inside one counts from this frame: After(1)
  // during frame 5 falls due at 6.
  frame_ = frame;
  // Due answers are moved out first because a callback may make requests that grow pending_, which
  // would invalidate the iterators of a running loop.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= frame) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // If frames were skipped, say from 4 to 7, answers due at 5 run before those due at 7, and ties
  // run in request order.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& p : due) {
    try {
      p.deliver();
    } catch (const std::exception& e) {
      Log::Exception(e);
    } catch (...) {
      Log::Write(LogType::Exception, "System.Exception: unknown failure in a saved-games callback");
    }
  }
}

}  // namespace eng
