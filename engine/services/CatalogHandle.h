#pragma once
// eng::CatalogHandle<R>: the handle of one asynchronous catalogue load. R is the result:
// Ref<T> for one asset, std::vector<Ref<T>> for a load by label; CatalogHandle<> is the
// untyped form (Ref<Object>, the first asset), to which every typed handle converts.
//
// A handle is valid from the load until Release (or until a load scripted to leave it invalid
// has finished); a default handle is never valid. Completion handlers run once, when the load
// finishes, successfully or not; one added after that runs at once. WaitForCompletion blocks:
// it finishes the load at once with its scripted outcome, and raises TimeoutError for a load
// scripted never to finish.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/IfAlive.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/task/CompletionSource.h"
#include "engine/task/Task.h"

namespace eng {

class AssetCatalog;

enum class CatalogStatus : int { None = 0, Succeeded = 1, Failed = 2 };

namespace detail {

// The shared state of one load; owned by its handles and, while pending, by the catalogue.
struct CatalogOperation {
  std::string key;
  CatalogStatus status = CatalogStatus::None;
  bool done = false;
  bool valid = true;
  bool never = false;      // scripted never to finish
  bool staysValid = true;  // false: the handle turns invalid when the load finishes
  std::exception_ptr error;
  std::vector<Ref<Object>> results;
  std::vector<std::function<void()>> handlers;
  AssetCatalog* owner = nullptr;  // while pending; cleared when the catalogue goes away

  // Finishes the load: results set by the catalogue beforehand. Runs the handlers in order;
  // their exceptions are logged.
  void Finish();
};

template <class R>
struct CatalogResult;
template <class T>
struct CatalogResult<Ref<T>> {
  static Ref<T> From(const CatalogOperation& op) {
    if (op.results.empty()) return {};
    return op.results.front().template As<T>();
  }
};
template <class T>
struct CatalogResult<std::vector<Ref<T>>> {
  static std::vector<Ref<T>> From(const CatalogOperation& op) {
    std::vector<Ref<T>> out;
    out.reserve(op.results.size());
    for (const auto& r : op.results) out.push_back(r.template As<T>());
    return out;
  }
};

// Finishes a pending load at once (defined by the catalogue).
void CompleteCatalogOperationNow(const std::shared_ptr<CatalogOperation>& op);

}  // namespace detail

template <class R = Ref<Object>>
class CatalogHandle {
 public:
  CatalogHandle() = default;
  explicit CatalogHandle(std::shared_ptr<detail::CatalogOperation> op) : op_(std::move(op)) {}
  // Typed to untyped.
  template <class U>
  requires(std::is_same_v<R, Ref<Object>> && !std::is_same_v<U, R>)
      CatalogHandle(const CatalogHandle<U>& typed)
      : op_(typed.operation()) {}  // NOLINT: as the typed handle

  [[nodiscard]] bool IsValid() const { return op_ && op_->valid; }
  [[nodiscard]] bool isDone() const { return op_ && op_->done; }
  [[nodiscard]] CatalogStatus status() const { return op_ ? op_->status : CatalogStatus::None; }
  // The address or label that was loaded.
  [[nodiscard]] const std::string& key() const { return Op().key; }
  // The error of a failed load (null otherwise).
  [[nodiscard]] std::exception_ptr OperationException() const { return op_ ? op_->error : nullptr; }
  // None (absent, or empty) until done and after a failure.
  [[nodiscard]] R Result() const { return detail::CatalogResult<R>::From(Op()); }

  // Runs at once when the load is done, else when it finishes. A handler that captures an
  // object names it as `context` and is skipped once that object is destroyed; without one it
  // may capture only what outlives the load.
  void AddCompleted(std::function<void(const CatalogHandle&)> handler, const Object* context = nullptr) {
    auto& op = Op();
    if (op.done) {
      handler(*this);
      return;
    }
    if (context != nullptr) handler = IfAlive(context, std::move(handler));
    op.handlers.push_back([self = *this, handler = std::move(handler)] { handler(self); });
  }

  // Completes with the result when the load finishes (successfully or not).
  [[nodiscard]] eng::Task<R> Task() const {
    if (Op().done) return eng::Task<R>::FromResult(Result());
    CompletionSource<R> source;
    Op().handlers.push_back([self = *this, source]() mutable { source.TrySetResult(self.Result()); });
    return source.Task();
  }

  R WaitForCompletion() {
    auto& op = Op();
    if (!op.done) {
      if (op.never) throw TimeoutError("The catalogue load of '" + op.key + "' never finishes.");
      detail::CompleteCatalogOperationNow(op_);
    }
    return Result();
  }

  // Lets go of the load: the handle is no longer valid.
  void Release() {
    if (op_) op_->valid = false;
  }

  [[nodiscard]] const std::shared_ptr<detail::CatalogOperation>& operation() const { return op_; }

 private:
  [[nodiscard]] detail::CatalogOperation& Op() const {
    if (!op_) throw InvalidOperation("Attempting to use an invalid operation handle");
    return *op_;
  }

  std::shared_ptr<detail::CatalogOperation> op_;
};

}  // namespace eng
