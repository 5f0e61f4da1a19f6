#pragma once
// Awaitable tasks over catalogue load handles. The task completes when the load has finished,
// also when it failed: the caller then reads the handle's result, which is none.
#include "engine/services/CatalogHandle.h"
#include "engine/task/CompletionSource.h"
#include "engine/task/Task.h"

namespace vexa {

struct CatalogExtensions {
  template <class R>
  static eng::Task<> GetAwaiter(const eng::CatalogHandle<R>& handle) {
    if (handle.isDone()) return eng::CompletedTask();
    eng::CompletionSource<> source;
    eng::CatalogHandle<R> copy = handle;
    copy.AddCompleted([source](const eng::CatalogHandle<R>&) mutable { source.TrySetResult(); });
    return source.Task();
  }
};

}  // namespace vexa
