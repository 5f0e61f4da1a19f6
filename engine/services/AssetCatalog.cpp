/*
 * Runs scripted asset loads for one world. Start looks up the outcome for a key and either
 * finishes the load inside the call, queues it with a due frame, or leaves it unanswered. Queued
 * loads leave through DeliverDue, hooked into the clocks phase, or through CompleteNow, the
 * blocking wait; both hand them to Finish, which fills the shared CatalogOperation and runs its
 * handlers. Entries are matched when a load finishes, not when it starts, so an address registered
 * in between is still found.
 */
#include "engine/services/AssetCatalog.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

namespace detail {

// Sets done before any handler runs, so a handler added from inside another runs at once instead
// of joining a list already taken. Swapping the list out also breaks the cycle of an operation
// holding handlers whose captured handles hold the operation.
void CatalogOperation::Finish() {
  done = true;
  owner = nullptr;
  if (!staysValid) valid = false;
  std::vector<std::function<void()>> run;
  run.swap(handlers);
  for (auto& h : run) {
    try {
      h();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

// A null owner on an unfinished operation means it was scripted never to finish or its catalogue
// is gone, so waiting raises an error instead of blocking.
void CompleteCatalogOperationNow(const std::shared_ptr<CatalogOperation>& op) {
  if (op->done) return;
  if (!op->owner) throw TimeoutError("The catalogue load of '" + op->key + "' never finishes.");
  op->owner->CompleteNow(op);
}

}  // namespace detail

namespace {
// After the clocks of phase 2, beside the game services' answers.
constexpr int kDeliveryOrder = 1000;
}  // namespace

AssetCatalog::AssetCatalog(World& world) : world_(world) {
  hook_ = world.AddHook(
      Phase::Clocks, [this] { DeliverDue(); }, kDeliveryOrder);
}

AssetCatalog::~AssetCatalog() {
  world_.RemoveHook(hook_);
  // Loads still pending never finish now; dropping their callbacks also frees the handles
  // those callbacks hold.
  for (auto& p : pending_) {
    p.op->owner = nullptr;
    p.op->handlers.clear();
  }
  // These operations are held weakly, but a handler's captured handle can keep its own operation
  // alive; clearing the handlers breaks that cycle.
  for (auto& weak : never_) {
    if (auto op = weak.lock()) op->handlers.clear();
  }
}

AssetCatalog& AssetCatalog::Current() { return World::Require().Service<AssetCatalog>(); }

AssetCatalog& AssetCatalog::Of(World& world) { return world.Service<AssetCatalog>(); }

bool AssetCatalog::HasLabel(std::string_view label) const {
  for (const auto& e : entries_) {
    if (std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end()) return true;
  }
  return false;
}

// Registering a known address again replaces its labels but keeps its position, and with it its
// place in the results of a load by label.
void AssetCatalog::Register(std::string address, std::vector<std::string> labels) {
  for (auto& e : entries_) {
    if (e.address == address) {
      e.labels = std::move(labels);
      return;
    }
  }
  entries_.push_back({std::move(address), std::move(labels)});
}

bool AssetCatalog::Contains(std::string_view address) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.address == address; });
}

void AssetCatalog::Script(std::string key, CatalogOutcome outcome) {
  scripts_[std::move(key)] = std::move(outcome);
}

std::shared_ptr<detail::CatalogOperation> AssetCatalog::Start(
    std::string_view key, bool byLabel, std::function<bool(Object*)> accepts,
    std::function<void(const Ref<Object>&)> perAsset) {
  loads_.emplace_back(key);
  auto op = std::make_shared<detail::CatalogOperation>();
  op->key = std::string(key);
  auto it = scripts_.find(key);
  // The outcome is copied here, so scripting the key again affects later loads only.
  const CatalogOutcome outcome = it == scripts_.end() ? CatalogOutcome::Succeed() : it->second;
  if (outcome.kind == CatalogOutcome::Kind::Never) {
    op->never = true;
    never_.push_back(op);  // its handlers are dropped with the catalogue
    return op;
  }
  op->owner = this;
  op->staysValid = !outcome.invalidHandle;
  // A load started in frame 10 with 3 frames is due in frame 13.
  Pending p{op,
            world_.clocks().frameCount + outcome.frames,
            outcome,
            byLabel,
            std::move(accepts),
            std::move(perAsset)};
  if (outcome.frames == 0) {
    Finish(std::move(p));
  } else {
    pending_.push_back(std::move(p));
  }
  return op;
}

void AssetCatalog::CompleteNow(const std::shared_ptr<detail::CatalogOperation>& op) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->op == op) {
      // Taken out before finishing, because a callback may start another load and grow pending_,
      // which would invalidate the iterator.
      Pending p = std::move(*it);
      pending_.erase(it);
      Finish(std::move(p));
      return;
    }
  }
}

void AssetCatalog::DeliverDue() {
  const int64_t frame = world_.clocks().frameCount;
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= frame) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Loads due together finish in the order they were started, whatever their callbacks add to
  // pending_ meanwhile.
  for (auto& p : due) Finish(std::move(p));
}

void AssetCatalog::Finish(Pending p) {
  detail::CatalogOperation& op = *p.op;
  std::string failure = p.outcome.kind == CatalogOutcome::Kind::Fail ? p.outcome.error : std::string();
  // An empty failure text means success below, so a scripted failure without a message needs one
  // here.
  if (failure.empty() && p.outcome.kind == CatalogOutcome::Kind::Fail) failure = "The catalogue load failed.";
  if (failure.empty()) {
    for (const Entry& e : entries_) {
      const bool match = p.byLabel ? std::find(e.labels.begin(), e.labels.end(), op.key) != e.labels.end()
                                   : e.address == op.key;
      if (!match) continue;
      DataAsset* asset = world_.LoadDataAsset<DataAsset>(e.address).get();
      if (asset && p.accepts(asset)) {
        op.results.emplace_back(asset);
      } else if (!p.byLabel) {
        failure = "The asset at '" + op.key + "' is not of the requested type.";
      }
      if (!p.byLabel) break;
    }
    if (failure.empty() && op.results.empty()) {
      failure = "No catalogue entry matches the key '" + op.key + "'.";
    }
  }
  if (failure.empty()) {
    op.status = CatalogStatus::Succeeded;
    // The per-asset callbacks run while done is still false, so a completion handler they add is
    // queued and runs in the Finish call below.
    if (p.perAsset) {
      for (const auto& r : op.results) {
        try {
          p.perAsset(r);
        } catch (const std::exception& e) {
          Log::Exception(e);
        }
      }
    }
  } else {
    op.results.clear();
    op.status = CatalogStatus::Failed;
    op.error = std::make_exception_ptr(InvalidOperation(failure));
  }
  op.Finish();
}

}  // namespace eng
